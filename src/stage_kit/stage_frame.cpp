// The stage frame: the skeleton every stage runs on.
#include "stage_kit/stage_frame.h"

#include "platform/platform.h"
#include "stage_kit/boss.h"
#include "stage_kit/debris.h"
#include "stage_kit/fireworks.h"
#include "stage_kit/player.h"
#include "stage_kit/starfield.h"

namespace {

int White() { return MakeColor(255, 255, 255); }

// The clock ticks at most once per frame, however long the stall.
void TickStageClock(const StageDef& def) {
  long long t = GetWallSeconds();
  if (t > stageLastTime) {
    stageLastTime = GetWallSeconds();
    // The stage clock advances only while the ship has energy, so it stands still through game
    // over, and it stops at 1000; secondToggle alternates 0 and 1 on every tick either way.
    if (energy >= 1) {
      ++stageSeconds;
      if (stageSeconds > 1000) stageSeconds = 1000;
    }
    ++secondToggle;
    if (secondToggle == 2) secondToggle = 0;
    // Ticks after the boss falls are counted only for stages their boss clears; ClearSequence
    // waits for ten of them.
    if (bossPhase == kBossDestroyed && def.clearedAfterSecond == 0) ++clearSeconds;
  }
}

void NewGameValues() {
  score = 0;
  energy = kStartEnergy;
  extendLevel = 0;
}

// Starfield, pools, start values and music. Gives 0, or StageQuit when the music check fails.
int StartStage(const StageDef& def) {
  // A failed music check returns before the starfield, pools or start values are touched.
  if (def.checkMusic != nullptr && def.checkMusic() == StageQuit) return StageQuit;
  if (def.fastStars) {
    InitStarfieldFast();
  } else {
    InitStarfield();
  }
  EmptyPools(!def.keepsBossShots);
  SetStartValues();
  // Runs after SetStartValues, so score, energy and extendLevel are a new game's before setUp and
  // the music.
  if (def.startsNewGame) NewGameValues();
  // Cleared here so that RunBossBlock makes the switch again in this stage.
  if (def.switchesToBossMusic) bossMusicOn = 0;
  if (def.setUp != nullptr) def.setUp();
  if (def.music != nullptr) PlaySound(*def.music, kPlayLoop, 1);
  return 0;
}

void SwitchToBossMusic() {
  // Called on every frame of the boss block; bossMusicOn keeps the switch to the first call.
  if (bossMusicOn == 0) {
    StopSound(stageMusic);
    PlaySound(bossMusic, kPlayLoop, 1);
    bossMusicOn = 1;
  }
}

// Gives 0 to go on, or the stage's result.
int GameOverStep() {
  if (score > hiScore) hiScore = score;
  --gameOverTimer;
  DrawText(150, 208, "Game Over", White(), 0);
  // gameOverTimer counts down from kGameOverFrames, and the prompt shows only once it reaches 0,
  // where it is held. N is tested before Y, so both keys together go to the title.
  if (gameOverTimer <= 0) {
    gameOverTimer = 0;
    DrawText(80, 224, "コンテニューする？Ｙ・Ｎキー", White(), 0);
    if (CheckKey(kKeyN) == 1) {
      StopSound(stageMusic);
      StopSound(bossMusic);
      return StageToTitle;
    }
    if (CheckKey(kKeyY) == 1) {
      StopSound(stageMusic);
      StopSound(bossMusic);
      NewGameValues();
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

// Only x, y and active of enemies and extraEnemies are cleared; their other fields keep their old
// values until a spawn writes them.
void EmptyPools(bool emptyBossShots) {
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
  if (emptyBossShots) EmptyBossShots();
}

void SetStartValues() {
  playerX = kShipHomeX;
  playerY = kShipHomeY;
  ParkBoss();
  bossHp = kBossHits;
  gameOverTimer = kGameOverFrames;
  playerState = kShipFlying;
  playerTimer = 0;
  secondToggle = 0;
}

void RunBossBlock(const StageDef& def) {
  if (def.bossBlock == nullptr || stageSeconds < def.bossFromSecond) return;
  if (def.switchesToBossMusic) SwitchToBossMusic();
  def.bossBlock();
}

int ClearStep(const StageDef& def) {
  if (def.clearedAfterSecond > 0) {
    // Stages cleared by the clock stop the stage music; ClearSequence stops the boss music
    // instead.
    if (stageSeconds > def.clearedAfterSecond && energy >= 1) return ShowClearPicture(stageMusic, false);
    return 0;
  }
  return bossPhase == kBossDestroyed ? ClearSequence(def.pacedClearPicture) : 0;
}

int ShowClearPicture(int musicToStop, bool pacedFlip) {
  StopSound(musicToStop);
  DrawImage(92, 185, clearImage, 1);
  FlipScreen();
  if (pacedFlip) WaitUntilMs(frameStart + kFrameMs);
  WaitMs(5000);
  return StageCleared;
}

int ClearSequence(bool pacedFlip) {
  // The boss is parked again on every frame of the clear, whatever its routines did to it.
  bossX = kBossParkX;
  bossY = kBossClearedY;
  UpdateFireworks();
  if (clearSeconds >= 10) return ShowClearPicture(bossMusic, pacedFlip);
  return 0;
}

int RunStageFrame(const StageDef& def) {
  // Stage start.
  bossPhase = kBossEntering;
  // The clock starts before loading; however long loading takes, the first frame adds at most one
  // second.
  stageLastTime = GetWallSeconds();
  stageSeconds = 0;
  if (def.startsNewGame) shotCooldown = 0;
  shotMode = def.secretWeapon ? 1 : 0;
  ShowLoadingScreen();
  if (LoadFiles(def.loads) == StageQuit) return StageQuit;
  if (StartStage(def) == StageQuit) return StageQuit;
  clearSeconds = 0;

  while (ProcessMessage() != -1) {
    if (CheckKey(kKeyEscape) == 1) return StageQuit;
    TickStageClock(def);
    frameStart = GetTimeMs();
    ClearScreen();
    DrawTextFormat(16, 32, White(), "Score　%d ", score);
    DrawTextFormat(16, 48, White(), "エネルギー　%d ", energy);
    DrawStarfield();
    RunWaves(def.earlyWaves);
    if (energy >= 1) UpdatePlayer();
    if (def.pull != nullptr) def.pull();
    // Game over is checked after the ship and the pull; the later waves and the boss still run
    // while it shows.
    if (energy <= 0) {
      int result = GameOverStep();
      if (result != 0) return result;
    }
    RunWaves(def.waves);
    RunBossBlock(def);
    int result = ClearStep(def);
    if (result != 0) return result;
    if (def.updatesDebris) UpdateDebris();
    // The boss timers advance after the boss block, so a timer that a phase set to 0 reads 1 in
    // its next frame.
    ++cycleTimer;
    ++volleyTimer;
    ++shotTimer;
    // Shown as soon as it is drawn; the wait comes before the next frame reads its input.
    FlipScreen();
    WaitUntilMs(frameStart + kFrameMs);
  }
  return StageQuit;
}
