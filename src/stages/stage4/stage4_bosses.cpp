// Stage 4's boss block and clear: the first boss, and the moment it falls, the second one;
// only the second one's fall clears the stage.
#include "stage/stage_frame.h"
#include "stages/stage1/stage1.h"
#include "stages/stage2/stage2.h"
#include "stages/stage4/stage4.h"

void Stage4BossBlock() {
  if (currentBoss == 0) {
    UpdateBoss1();
  } else {
    UpdateBoss2();
  }
}

int Stage4Clear() {
  if (bossPhase != 4) return 0;
  if (currentBoss == 0) {
    // The first boss is simply gone: no fireworks, no pause; the second starts from the top.
    bossPhase = 0;
    bossX = 128;
    bossY = -128;
    currentBoss = 1;
    return 0;
  }
  return ClearSequence(true);
}
