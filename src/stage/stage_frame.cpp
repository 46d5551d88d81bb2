// The stage frame: the skeleton all five stages run on.
#include "stage/stage_frame.h"

#include <initializer_list>

#include "platform/platform.h"

namespace {


int White() { return MakeColor(255, 255, 255); }

// Frame step 2. The clock ticks at most once per frame, however long the stall.
void TickStageClock(const StageDef& def) {
  // A tick needs the wall second to have passed the last one seen. A stall of several seconds
  // still adds only one tick.
  long long t = GetWallSeconds();
  if (t > stageLastTime) {
    stageLastTime = GetWallSeconds();
    if (energy >= 1) {
      // Stage seconds count only while the ship has energy, and stop at 1000.
      ++stageSeconds;
      if (stageSeconds > 1000) stageSeconds = 1000;
    }
    // secondToggle flips between 0 and 1 on each tick.
    ++secondToggle;
    if (secondToggle == 2) secondToggle = 0;
    // Ticks after the boss is destroyed feed ClearSequence's ten-tick wait; stage 3 never counts
    // them here.
    if (bossPhase == 4 && def.number != 3) ++clearSeconds;
  }
}

// Frame step 10. Gives 0 to go on, or the stage's result.
int GameOverStep() {
  // Runs every frame while energy is 0. gameOverTimer starts at 200 from SetStartValues, so the
  // prompt shows after about 200 frames.
  if (score > hiScore) hiScore = score;
  --gameOverTimer;
  DrawText(150, 208, "Game Over", White(), 0);
  if (gameOverTimer <= 0) {
    gameOverTimer = 0;
    DrawText(80, 224, "コンテニューする？Ｙ・Ｎキー", White(), 0);
    // N is tested before Y, so holding both keys goes to the title.
    if (CheckKey(kKeyN) == 1) {
      StopSound(stageMusic);
      StopSound(bossMusic);
      return StageToTitle;
    }
    if (CheckKey(kKeyY) == 1) {
      StopSound(stageMusic);
      StopSound(bossMusic);
      // A continue restores new-game values; StageRetry makes the chain run the same stage again.
      score = 0;
      energy = 5;
      extendLevel = 0;
      return StageRetry;
    }
  }
  return 0;
}

}  // namespace

void ShowLoadingScreen() {
  ClearScreen();
  DrawText(150, 208, "NOW Loading...", White(), 0);
  FlipScreen();
}

bool QuitRequested() { return ProcessMessage() == -1 || CheckKey(kKeyEscape) == 1; }

void ReloadImage(int& handle, const char* path) {
  int old = handle;
  handle = LoadImage(path, 0);
  // The old handle is freed only when the load gave back a different one, so a handle that is
  // shared again is not deleted.
  if (old != -1 && old != handle) DeleteImage(old, 0);
}

void ReloadSound(int& handle, const char* path) {
  int old = handle;
  // The old sound is stopped before the load replaces it.
  if (old != -1) StopSound(old);
  handle = LoadSound(path, 3, -1);
  if (old != -1 && old != handle) DeleteSound(old);
}

void LoadCommonImages() {
  ReloadImage(starImage1, "DATA\\hosi1.png");
  ReloadImage(starImage2, "DATA\\hosi2.png");
  ReloadImage(starImage3, "DATA\\hosi3.png");
  ReloadImage(shipImage, "DATA\\jiki.png");
  ReloadImage(blastImage, "DATA\\baku.png");
  ReloadImage(shotImage, "DATA\\tama1.png");
  ReloadImage(enemyShotImage, "DATA\\tama2.png");
}

void EmptyPools(bool emptyBossShots) {
  // Only x, y and active are cleared; the other record fields keep their values until a routine
  // sets them.
  for (auto* pool : {enemies, extraEnemies}) {
    for (int i = 0; i < kEnemyCount; ++i) {
      pool[i].x = 0;
      pool[i].y = 0;
      pool[i].active = 0;
    }
  }
  for (auto& s : enemyShots) s.x = s.y = s.active = 0;
  for (auto& r : risers) r.x = r.y = r.active = 0;
  for (auto& f : fireworks) f = Firework{0, 0, 0, 0};
  if (emptyBossShots) {
    for (auto& b : bossShots) b.active = 0;
  }
}

void SetStartValues() {
  playerX = 176;
  playerY = 400;
  bossX = 128;
  bossY = -128;
  bossHp = 77;
  gameOverTimer = 200;
  playerState = 0;
  playerTimer = 0;
  secondToggle = 0;
}

void StartMusicLooped(int sound) { PlaySound(sound, kPlayLoop, 1); }

void SwitchToBossMusic() {
  if (bossMusicOn == 0) {
    StopSound(stageMusic);
    PlaySound(bossMusic, kPlayLoop, 1);
    bossMusicOn = 1;
  }
}

int ShowClearPicture(int musicToStop, bool pacedFlip) {
  StopSound(musicToStop);
  DrawImage(92, 185, clearImage, 1);
  FlipScreen();
  // With pacedFlip, the five-second hold starts only once the frame's 17 ms have passed.
  if (pacedFlip) WaitUntilMs(frameStart + 17);
  WaitMs(5000);
  return StageCleared;
}

int ClearSequence(bool pacedFlip) {
  // The boss is parked above the screen on every frame of the clear.
  bossX = 128;
  bossY = -150;
  UpdateFireworks();
  if (clearSeconds >= 10) return ShowClearPicture(bossMusic, pacedFlip);
  return 0;
}

int RunStageFrame(const StageDef& def) {
  // Stage start.
  bossPhase = 0;
  stageLastTime = GetWallSeconds();
  stageSeconds = 0;
  if (def.number == 1) shotCooldown = 0;
  shotMode = def.number == 5 ? 1 : 0;  // the secret weapon is stage 5's alone
  ShowLoadingScreen();
  if (def.load() == StageQuit) return StageQuit;
  if (def.start() == StageQuit) return StageQuit;
  clearSeconds = 0;

  while (ProcessMessage() != -1) {
    if (CheckKey(kKeyEscape) == 1) return StageQuit;
    TickStageClock(def);
    frameStart = GetTimeMs();
    ClearScreen();
    DrawTextFormat(16, 32, White(), "Score　%d ", score);
    DrawTextFormat(16, 48, White(), "エネルギー　%d ", energy);
    DrawStarfield();
    if (def.early) def.early();
    if (energy >= 1) UpdatePlayer();
    if (def.afterPlayer) def.afterPlayer();
    if (energy <= 0) {
      int result = GameOverStep();
      if (result != 0) return result;
    }
    if (def.waves) def.waves();
    if (def.bossBlock) def.bossBlock();
    if (def.clear) {
      int result = def.clear();
      if (result != 0) return result;
    }
    if (def.updateDebris) UpdateDebris();
    // These timers rise every frame and are never reset here; the boss phases set them back.
    ++cycleTimer;
    ++volleyTimer;
    ++shotTimer;
    // Shown as soon as it is drawn; the wait comes before the next frame reads its input.
    FlipScreen();
    // The next frame starts no sooner than 17 ms after this frame's frameStart.
    WaitUntilMs(frameStart + 17);
  }
  return StageQuit;
}
