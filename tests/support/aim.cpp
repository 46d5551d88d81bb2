// The test players' steering.
#include "support/aim.h"

#include "platform/platform.h"
#include "stage_kit/stage.h"

int AimPad(int frame) {
  // Weave 24 pixels either side of the aim, changing sides every 40 frames.
  const int weave = (frame / 40) % 2 == 0 ? -24 : 24;
  const bool bossUp = bossPhase >= kBossPhase1 && bossPhase <= kBossPhase3;
  // Shots leave at playerX + 8 and hit the boss between bossX - 16 and bossX + 128.
  const int aimX = bossUp ? bossX + 48 + weave : 176 + 4 * weave;
  int pad = kPadShot;
  if (playerX < aimX - 3) pad |= kPadRight;
  if (playerX > aimX + 3) pad |= kPadLeft;
  if (playerY < 370) pad |= kPadDown;
  if (playerY > 410) pad |= kPadUp;
  return pad;
}
