// The kill every shootable enemy shares.
#include "stage_kit/hits.h"

#include "stage_kit/stage_frame.h"

void KillEnemy(EnemyRecord& e, int points, int sound, bool leavesDebris) {
  score += points;
  e.active = 0;
  PlaySound(sound, kPlayOnce, 1);
  if (leavesDebris) SpawnDebris(e.x, e.y);
}
