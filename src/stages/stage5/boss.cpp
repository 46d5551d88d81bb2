// Stage 5's boss sequence: the entry, the first bout's phases, the return to the top centre,
// the switch to the second bout, and its final phase, whose fall clears the stage.
#include "platform/platform.h"
#include "stage_kit/boss.h"
#include "stages/stage5/stage5.h"

namespace {

constexpr int kHomeX = 128;  // where the boss waits while it makes its bullets burst
constexpr int kHomeY = 10;

// Phase 1 begins with the boss at y 11; phase 2 is the return to the top centre.
const BossDef kFirstBout = {&bossImage, 10, Stage5BossPhase1, Stage5BossReturn, Stage5BossPhase3};

}  // namespace

void Stage5BossBlock() {
  if (!secondBout) {
    RunBoss(kFirstBout);
  } else {
    if (bossPhase == 1) Stage5BossFinal();
    // Nothing follows the final phase: its fall goes straight to the clear.
    if (bossPhase == 2) bossPhase = 4;
  }
  // The first bout's fall only opens the second: the boss skips one frame, undrawn, and comes
  // back fresh. The clear sees bossPhase 4 only in the second bout.
  if (bossPhase == 4 && !secondBout) {
    secondBout = true;
    bossPhase = 1;
    bossHp = kBossHits;
  }
}

void Stage5BossReturn() {
  // Hits while the boss travels are spent without effect: the bar stays full.
  bossHp = kBossHits;
  if (bossX > kHomeX) --bossX;
  if (bossX < kHomeX) ++bossX;
  if (bossY > kHomeY) --bossY;
  if (bossY < kHomeY) ++bossY;
  DrawBoss(bossImage);
  if (bossX == kHomeX && bossY == kHomeY) bossPhase = 3;
}
