// Stage 4's StageDef: its files and its two bosses, the boss music from the start; only the
// second boss's fall clears the stage.
#include "stages/stage4/stage4.h"

#include "stage_kit/stage_frame.h"
#include "stages/shared/bombers.h"
#include "stages/shared/eye_boss.h"
#include "stages/shared/magnet_boss.h"

namespace {

const ResetsWithPlayState kReset(currentBoss);

constexpr auto kLoads = JoinRows(
    kCommonImages, kQuitCheck,
    {ImageRow(fireballImage, "DATA\\hi.png"), ImageRow(bomberImage1, "DATA\\teki02-02-01.png"),
     ImageRow(bomberImage2, "DATA\\teki02-02-02.png"), ImageRow(bossImage, "DATA\\teki05.png"),
     ImageRow(boss2Image, "DATA\\bosu02.png")},
    kQuitCheck, kClearImages, {kDebrisRow}, kEffectSounds,
    {SoundRow(stageMusic, "MUSIC\\overdrive.mp3"), SoundRow(bossMusic, "MUSIC\\d.mp3")});
static_assert(QuitChecks(kLoads) == 2);
const LoadedHandlesReset kResetHandles(kLoads);

void SetUp() { currentBoss = 0; }

void BossBlock() {
  RunBoss(currentBoss == 0 ? kEyeBoss : kMagnetBoss);
  // The first boss is simply gone: no fireworks, no pause; the second starts from the top.
  if (bossPhase == kBossDestroyed && currentBoss == 0) {
    bossPhase = kBossEntering;
    ParkBoss();
    currentBoss = 1;
  }
}

constexpr StageDef MakeStage4() {
  StageDef s;
  s.loads = kLoads;
  s.setUp = SetUp;
  s.music = &bossMusic;
  s.bossBlock = BossBlock;
  s.pacedClearPicture = true;
  return s;
}

}  // namespace

extern const StageDef kStage4 = MakeStage4();
