// Stage 3's gold rush: nuggets collected by flying into them, and slimes that hurt the ship and
// can be shot.
#include "stage_kit/kinds.h"
#include "stages/stage3/stage3.h"
#include "stages/stage3/tables.h"

using namespace stage3;

void UpdateGoldAndSlimes() {
  RunKind(enemies, kKinds[kNugget], kGoldRush[0].spawn);
  RunKind(extraEnemies, kKinds[kSlime], kSlimeSpawnRule);
}
