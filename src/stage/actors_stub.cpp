// Placeholder stage-engine actors until they land.
#include "stage/stage_frame.h"

// Each hit costs one energy and starts the explosion (state 1, timer 10) where the ship is.
void HitPlayer() {
  energy -= 1;
  playerState = 1;
  playerTimer = 10;
  blastX = playerX;
  blastY = playerY;
}
void InitStarfield() {}
void InitStarfieldFast() {}
void DrawStarfield() {}
void UpdatePlayer() {}
void SpawnDebris(int, int) {}
void UpdateDebris() {}
void UpdateFireworks() {}
