// Stage 3: the gold rush. Nuggets to collect, slimes to avoid or shoot, cleared by the clock.
#pragma once

void UpdateGoldAndSlimes();
void Stage3Waves();
