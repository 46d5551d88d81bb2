// Test support shared by the game's tests.
#include "support/game_reset.h"

#include <cstring>

#include "shell/shell.h"
#include "stage/stage_frame.h"
#include "story/story.h"

namespace {

void ZeroPools() {
  std::memset(playerShots, 0, sizeof playerShots);
  std::memset(enemyShots, 0, sizeof enemyShots);
  std::memset(enemies, 0, sizeof enemies);
  std::memset(extraEnemies, 0, sizeof extraEnemies);
  std::memset(risers, 0, sizeof risers);
  std::memset(bossShots, 0, sizeof bossShots);
  std::memset(burstShots, 0, sizeof burstShots);
  std::memset(stars, 0, sizeof stars);
  std::memset(debris, 0, sizeof debris);
  std::memset(fireworks, 0, sizeof fireworks);
}

void ResetHandles() {
  int* images[] = {&starImage1, &starImage2, &starImage3, &shipImage, &blastImage, &shotImage,
                   &altShotImage, &enemyShotImage, &bossShotImage, &fireworkImage, &clearImage,
                   &debrisImage, &bossImage, &boss2Image, &riserImage, &diverImage1, &diverImage2,
                   &rockImage1, &rockImage2, &rockImage3, &swayerImage1, &swayerImage2, &gunnerImage,
                   &arrowImage, &archerImage, &fireballImage, &bomberImage1, &bomberImage2,
                   &nuggetImage1, &nuggetImage2, &slimeImage, &hitSound, &fireworkSound,
                   &extendSound, &stageMusic, &bossMusic, &rockSound, &coinSound, &titleMusic,
                   &storyMusic};
  for (int* h : images) *h = -1;
  for (int k = 0; k < 6; ++k) fallingShotImages[k] = burstShotImages[k] = -1;
}

}  // namespace

void ResetGameState() {
  // A fresh platform: everything the previous test loaded is released.
  PlatformEnd();
  harness::Reset();
  PlatformInit();
  SetDrawTarget(kBackBuffer);
  ClearScreen();
  SetGameRandState(1);
  ZeroPools();
  ResetHandles();
  hiScore = score = energy = extendLevel = 0;
  stageSeconds = secondToggle = gameOverTimer = 0;
  bossPhase = bossHp = bossX = bossY = bossDx = bossDy = bossMusicOn = 0;
  cycleTimer = volleyTimer = shotTimer = bossStep = 0;
  stageLastTime = 0;
  frameStart = clearSeconds = 0;
  playerX = playerY = playerState = playerTimer = blinkCounter = blastX = blastY = 0;
  shotMode = shotCooldown = padNow = 0;
  harness::ClearRecords();  // the fixture's own ClearScreen is not the scene's
}

int RunSceneWithHook(int (*scene)(), const std::function<void(int frame)>& hook, int maxFrames) {
  harness::SetFrameHook(hook);
  harness::SetMaxFrames(maxFrames);
  int result = scene();
  harness::SetFrameHook(nullptr);
  harness::SetMaxFrames(0);
  return result;
}

int CountDrawsOf(int handle) {
  int n = 0;
  for (const auto& d : harness::FrameDraws()) {
    if ((d.kind == harness::DrawRecord::Image || d.kind == harness::DrawRecord::Rotated) && d.handle == handle) ++n;
  }
  return n;
}
