// Stage 3's StageDef: its files and its gold rush, no boss, cleared by the clock.
#include "stages/stage3/stage3.h"

#include "stage_kit/stage_frame.h"
#include "stages/stage3/tables.h"

namespace {

// The loads hold two quit checks, one after the common images and one after the stage's own
// images; the assert below breaks the build if editing the rows changes that count.
constexpr auto kLoads = JoinRows(
    kCommonImages, kQuitCheck,
    {ImageRow(nuggetImage1, "DATA\\kin01.png"), ImageRow(nuggetImage2, "DATA\\kin02.png"),
     ImageRow(slimeImage, "DATA\\suraimu01.png")},
    kQuitCheck, kClearImages, {kDebrisRow}, kEffectSounds,
    {SoundRow(stageMusic, "MUSIC\\overdrive.mp3"), SoundRow(bossMusic, "MUSIC\\d.mp3"),
     SoundRow(coinSound, "MUSIC\\ren_coin.mp3")});
static_assert(QuitChecks(kLoads) == 2);
const LoadedHandlesReset kReset(kLoads);

// No boss block is set: the stage clears on the first frame past second 105, with energy left.
constexpr StageDef MakeStage3() {
  StageDef s;
  s.loads = kLoads;
  s.keepsBossShots = true;
  s.music = &stageMusic;
  s.waves = stage3::kGoldRush;
  s.clearedAfterSecond = stage3::kClearedAfterSecond;
  return s;
}

}  // namespace

extern const StageDef kStage3 = MakeStage3();
