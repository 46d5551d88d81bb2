// Stage 2's StageDef: its files (no quit checks), its music check, its pull, its waves and the
// magnet boss.
#include "stages/stage2/stage2.h"

#include "platform/platform.h"
#include "stage_kit/player.h"
#include "stage_kit/stage_frame.h"
#include "stages/shared/bombers.h"
#include "stages/shared/magnet_boss.h"
#include "stages/stage2/tables.h"

namespace {

constexpr auto kLoads = JoinRows(
    kCommonImages,
    {ImageRow(arrowImage, "DATA\\ya.png"), ImageRow(archerImage, "DATA\\teki02-01-01.png"),
     ImageRow(fireballImage, "DATA\\hi.png"), ImageRow(bomberImage1, "DATA\\teki02-02-01.png"),
     ImageRow(bomberImage2, "DATA\\teki02-02-02.png"), ImageRow(boss2Image, "DATA\\bosu02.png")},
    kClearImages, kEffectSounds,
    {SoundRow(stageMusic, ".\\MUSIC\\seisai.mp3"), SoundRow(bossMusic, ".\\MUSIC\\d.mp3")});
static_assert(QuitChecks(kLoads) == 0, "stage 2 loads in one run");
const LoadedHandlesReset kReset(kLoads);

// Without its music stage 2 does not start: it says so in a message box and ends the game.
int CheckMusic() {
  if (bossMusic == -1) {
    ShowMessageBox("もるてもるて", "読み込みえらー");
    return StageQuit;
  }
  if (PlaySound(stageMusic, kPlayLoop, 1) == -1) {
    ShowMessageBox("もるてもるて", "演奏出来ません");
    return StageQuit;
  }
  return 0;
}

// The magnetic field pulls the ship up a pixel every frame.
void Pull() { PullShip(1); }

void RunMagnetBoss() { RunBoss(kMagnetBoss); }

constexpr StageDef MakeStage2() {
  StageDef s;
  s.loads = kLoads;
  s.fastStars = true;
  s.checkMusic = CheckMusic;
  s.pull = Pull;
  s.waves = stage2::kWaves;
  s.bossFromSecond = stage2::kBossFromSecond;
  s.switchesToBossMusic = true;
  s.bossBlock = RunMagnetBoss;
  return s;
}

}  // namespace

extern const StageDef kStage2 = MakeStage2();
