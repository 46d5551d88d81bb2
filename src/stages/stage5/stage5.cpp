// Stage 5's StageDef: its files, the secret weapon, emptied bullet pools and the last boss from
// the first frame.
#include "stages/stage5/stage5.h"

#include "stage_kit/stage_frame.h"

namespace {

// Each colour's falling and burst images share an index, 1 to 5, as a bullet's kind picks its
// image; index 0 stays -1.
constexpr auto kLoads = JoinRows(
    kCommonImages,
    {ImageRow(fallingShotImages[1], "DATA\\btama01.png"), ImageRow(fallingShotImages[2], "DATA\\btama02.png"),
     ImageRow(fallingShotImages[3], "DATA\\btama03.png"), ImageRow(fallingShotImages[4], "DATA\\btama04.png"),
     ImageRow(fallingShotImages[5], "DATA\\btama05.png"), ImageRow(burstShotImages[1], "DATA\\ctama01.png"),
     ImageRow(burstShotImages[2], "DATA\\ctama02.png"), ImageRow(burstShotImages[3], "DATA\\ctama03.png"),
     ImageRow(burstShotImages[4], "DATA\\ctama04.png"), ImageRow(burstShotImages[5], "DATA\\ctama05.png")},
    kQuitCheck, {ImageRow(bossImage, "DATA\\bosu05.png"), ImageRow(altShotImage, "DATA\\tamap.png")},
    kQuitCheck, kClearImages, kEffectSounds, {SoundRow(bossMusic, ".\\MUSIC\\icerain.mp3")});
static_assert(QuitChecks(kLoads) == 2);
const LoadedHandlesReset kReset(kLoads);

// Burst bullets are emptied and both bounce steps start at 1, which Stage5BossPhase1 raises to 3
// per axis once the boss passes a limit there; secondBout false starts Stage5BossBlock in the
// first bout.
void SetUp() {
  for (auto& b : burstShots) b.active = 0;
  bossDx = 1;
  bossDy = 1;
  secondBout = false;
}

constexpr StageDef MakeStage5() {
  StageDef s;
  s.loads = kLoads;
  s.secretWeapon = true;
  s.setUp = SetUp;
  s.music = &bossMusic;
  s.bossBlock = Stage5BossBlock;
  // kLoads has no debris row, and debris updating is switched off.
  s.updatesDebris = false;
  return s;
}

}  // namespace

extern const StageDef kStage5 = MakeStage5();
