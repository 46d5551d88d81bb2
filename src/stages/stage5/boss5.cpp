// Stage 5's boss sequence: the entry, the first bout's phases, the return to the top centre,
// the switch to the second bout and the clear that follows only the second.
#include "platform/platform.h"
#include "stage/stage_frame.h"
#include "stages/stage5/stage5.h"

namespace {

constexpr int kHomeX = 128;  // where the boss waits while it makes its bullets burst
constexpr int kHomeY = 10;

void DrawBoss() { DrawImage(bossX, bossY, bossImage, 1); }

}  // namespace

void Stage5BossBlock() {
  if (!secondBout) {
    if (bossPhase == 0) {
      ++bossY;
      DrawBoss();
      if (bossY > 10) bossPhase = 1;
    }
    // Sequential tests on purpose: the entry and the return hand over to their next phase
    // within the same frame.
    if (bossPhase == 1) Stage5BossPhase1();
    if (bossPhase == 2) Stage5BossReturn();
    if (bossPhase == 3) Stage5BossPhase3();
  } else {
    if (bossPhase == 1) Stage5BossFinal();
    // Nothing follows the final phase: its defeat goes straight to the clear.
    if (bossPhase == 2) bossPhase = 4;
  }
  // The first bout's defeat only opens the second: the boss skips one frame, undrawn, and comes
  // back fresh. The clear (Stage5Clear) sees phase 4 only in the second bout.
  if (bossPhase == 4 && !secondBout) {
    secondBout = true;
    bossPhase = 1;
    bossHp = 77;
  }
}

int Stage5Clear() {
  if (bossPhase == 4 && secondBout) return ClearSequence(false);
  return 0;
}

void Stage5BossReturn() {
  // Hits while the boss travels are spent without effect: the bar stays full.
  bossHp = 77;
  if (bossX > kHomeX) --bossX;
  if (bossX < kHomeX) ++bossX;
  if (bossY > kHomeY) --bossY;
  if (bossY < kHomeY) ++bossY;
  DrawBoss();
  if (bossX == kHomeX && bossY == kHomeY) bossPhase = 3;
}
