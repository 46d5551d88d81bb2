// The player's ship: movement, score extends, firing, the shots' flight, damage to the ship,
// the hits on the boss with its phase advance, and the explosion, blinking and respawn.
#include "stage_kit/player.h"

#include <cmath>

#include "platform/platform.h"
#include "stage_kit/hits.h"

namespace {

constexpr int kShipStep = 6;
constexpr int kShotStep = 16;
constexpr int kShotInterval = 6;   // a held button fires on every sixth frame
constexpr int kBlastFrames = 10;
constexpr int kBlinkFrames = 200;
constexpr int kBlinkEvery = 3;     // the blinking ship shows on every third frame
constexpr int kPhasePoints = 5000;

// The boss's body hurts the ship in its box; an enemy bullet hits within 16 pixels right of and
// below the ship's corner, a boss bullet within 32; a shot hits the boss in its own box.
constexpr HitBox kBossBodyBox = ShipBox(kBossSize);
constexpr HitBox kEnemyShotBox = {-16, 0, -16, 0};
constexpr HitBox kShipBoxForBossShots = {0, 32, 0, 32};
constexpr HitBox kBossShotBox = ShotBox(kBossSize);

struct ExtendRow {
  int32_t score;   // reached at least
  int32_t before;  // extendLevel it applies to
  int32_t after;
};

constexpr ExtendRow kExtendTable[] = {
    {100000, 0, 1},
    {200000, 1, 2},
    {300000, 2, 3},
    {400000, 3, 4},
    {500000, 4, 5},
};

constexpr bool ExtendTableIsALadder() {
  for (int i = 0; i < 5; ++i) {
    const ExtendRow& r = kExtendTable[i];
    if (r.score != 100000 * (i + 1) || r.before != i || r.after != i + 1) return false;
  }
  return true;
}
static_assert(sizeof kExtendTable / sizeof kExtendTable[0] == 5, "five extends");
static_assert(ExtendTableIsALadder(), "one extend per 100000 points, each level after the one before");

// The boss's hit-point bar spans the window at full strength.
static_assert(kBossHits * 5 == kScreenWidth, "a full bar is as wide as the window");

void MoveShip() {
  padNow = GetPadInput(kPadInputKeyAndPad1);
  // Each bound is tested before the move, so a step may end a little past it.
  if (padNow & kPadUp) {
    if (playerY >= 0) playerY -= kShipStep;
  }
  if (padNow & kPadDown) {
    if (playerY < 418) playerY += kShipStep;
  }
  if (padNow & kPadRight) {
    if (playerX < 353) playerX += kShipStep;
  }
  if (padNow & kPadLeft) {
    if (playerX >= 0) playerX -= kShipStep;
  }
}

void GrantExtends() {
  // Rows are tested in order, so a score that passes two thresholds at once grants both.
  for (const ExtendRow& row : kExtendTable) {
    if (score >= row.score && extendLevel == row.before) {
      extendLevel = row.after;
      energy += 1;
      PlaySound(extendSound, kPlayOnce, 1);
    }
  }
}

void Fire() {
  if (padNow & kPadShot) {
    if (shotCooldown == 0) {
      if (PlayerShot* s = FirstFree(playerShots)) {
        s->active = 1;
        s->x = shotMode == 1 ? playerX - 8 : playerX + 8;
        s->y = playerY;
      }
    }
    ++shotCooldown;
    if (shotCooldown == kShotInterval) shotCooldown = 0;
  } else {
    shotCooldown = 0;
  }
}

void FlyShots() {
  const int image = shotMode == 1 ? altShotImage : shotImage;
  for (PlayerShot& s : playerShots) {
    if (s.active == 0) continue;
    s.y -= kShotStep;
    if (s.y <= 0) s.active = 0;
    DrawImage(s.x, s.y, image, 1);  // also on the frame it ends
  }
}

void TestDamage() {
  // The boss's body hurts wherever it is, even parked above the window before it enters.
  if (BoxHolds(kBossBodyBox, bossX, bossY, playerX, playerY)) {
    HitPlayer();
    return;
  }
  TouchShip(enemyShots, kEnemyShotBox);  // the bullet flies on
}

void FightBoss() {
  DrawLine(0, 10, bossHp * 5, 10, MakeColor(50, 50, 255), 1);

  for (const BossShot& b : bossShots) {
    if (playerState != kShipFlying) break;
    if (b.active == 0) continue;
    // Compared as whole pixels, cut toward zero.
    const double x = std::trunc(b.x);
    const double y = std::trunc(b.y);
    if (BoxHolds(kShipBoxForBossShots, playerX, playerY, x, y)) HitPlayer();
  }

  // Runs even when a boss bullet has just hit the ship. After a phase ends the walk goes on,
  // and the remaining shots already count against the next phase.
  for (PlayerShot& s : playerShots) {
    if (s.active == 0) continue;
    if (BoxHolds(kBossShotBox, bossX, bossY, s.x, s.y)) {
      s.active = 0;
      bossHp -= 1;
      if (bossHp <= 0) {
        score += kPhasePoints;
        bossPhase += 1;  // the next phase, or kBossDestroyed after the third
        bossHp = kBossHits;
      }
    }
  }
}

void RunStateAndDraw() {
  if (playerState == kShipExploding && playerTimer > 0) {
    DrawImage(blastX, blastY, blastImage, 1);
    playerTimer -= 1;
    if (playerTimer == 0) {
      playerState = kShipBlinking;
      playerTimer = kBlinkFrames;
      blinkCounter = kBlinkEvery;
      playerX = kShipHomeX;
      playerY = kShipHomeY;
    }
  } else if (playerState == kShipBlinking && playerTimer > 0) {
    blinkCounter -= 1;
    playerTimer -= 1;
    if (playerTimer <= 0) playerState = kShipFlying;
    if (blinkCounter <= 0) {
      blinkCounter = kBlinkEvery;
      DrawImage(playerX, playerY, shipImage, 1);
    }
  } else {
    DrawImage(playerX, playerY, shipImage, 1);
  }
}

}  // namespace

void HitPlayer() {
  energy -= 1;
  playerState = kShipExploding;
  playerTimer = kBlastFrames;
  blastX = playerX;
  blastY = playerY;
}

void UpdatePlayer() {
  MoveShip();
  GrantExtends();
  if (playerState == kShipFlying || playerState == kShipBlinking) Fire();
  FlyShots();
  if (playerState == kShipFlying) TestDamage();
  if (bossPhase >= kBossPhase1 && bossPhase <= kBossPhase3 && playerState == kShipFlying) FightBoss();
  RunStateAndDraw();
}
