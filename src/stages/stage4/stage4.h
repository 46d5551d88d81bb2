// Stage 4: the first boss again, and the moment it falls, the second.
#pragma once

extern int currentBoss;  // 0 while the first boss is up, 1 while the second is

void Stage4BossBlock();
int Stage4Clear();
