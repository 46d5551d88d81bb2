// Stage 1's StageDef: a new game's first stage, its files, its waves and the eye boss.
#include "stages/stage1/stage1.h"

#include "stage_kit/stage_frame.h"
#include "stages/shared/eye_boss.h"
#include "stages/stage1/tables.h"

namespace {

// kQuitCheck sits after the common images and again after the enemies' rows, so the boss's files,
// sounds and music load last.
constexpr auto kLoads = JoinRows(
    kCommonImages, kQuitCheck,
    {ImageRow(diverImage1, "DATA\\teki01-1.png"), ImageRow(diverImage2, "DATA\\teki01-2.png"),
     ImageRow(riserImage, "DATA\\teki00-1.png"), ImageRow(rockImage1, "DATA\\iwa01.png"),
     ImageRow(rockImage2, "DATA\\iwa02.png"), ImageRow(rockImage3, "DATA\\iwa03.png"),
     ImageRow(swayerImage1, "DATA\\teki03-1.png"), ImageRow(swayerImage2, "DATA\\teki03-2.png"),
     ImageRow(gunnerImage, "DATA\\teki04.png"), kDebrisRow},
    kQuitCheck,
    {kBossShotRow, ImageRow(bossImage, "DATA\\teki05.png"), kFireworkRow, kClearRow, kHitSoundRow,
     SoundRow(rockSound, "MUSIC\\do-n.wav"), kFireworkSoundRow, kExtendSoundRow,
     SoundRow(stageMusic, "MUSIC\\hakugin.mp3"), SoundRow(bossMusic, "MUSIC\\d.mp3")});
static_assert(QuitChecks(kLoads) == 2);
// It is built from the same rows as the load, so each handle these rows fill goes back to -1 on a
// reset.
const LoadedHandlesReset kReset(kLoads);

// bossBlock takes a function with no arguments, so this wrapper ties the eye boss to RunBoss.
void RunEyeBoss() { RunBoss(kEyeBoss); }

constexpr StageDef MakeStage1() {
  StageDef s;
  s.loads = kLoads;
  s.startsNewGame = true;
  s.music = &stageMusic;
  // The risers run from their own window and their own pool, apart from the schedule that shares
  // the enemies pool.
  s.earlyWaves = stage1::kRiserWindow;
  s.waves = stage1::kSchedule;
  s.bossFromSecond = stage1::kBossFromSecond;
  s.switchesToBossMusic = true;
  s.bossBlock = RunEyeBoss;
  return s;
}

}  // namespace

// A const at namespace scope has internal linkage by default; extern gives it external linkage, so
// the declaration in stage1.h refers to this object.
extern const StageDef kStage1 = MakeStage1();
