// Debris bursts: sparks flung from where an enemy was destroyed.
#pragma once

void SpawnDebris(int x, int y);
void UpdateDebris();  // moves, draws and ends every spark
