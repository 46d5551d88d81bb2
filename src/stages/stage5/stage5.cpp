// RunStage5: the stage frame with stage 5's loads, emptied bullet pools and the boss from frame one.
#include "stages/stage5/stage5.h"

#include "platform/platform.h"
#include "stage/stage_frame.h"

bool secondBout = false;

namespace {

int Load() {
  static const char* const kFalling[5] = {"DATA\\btama01.png", "DATA\\btama02.png", "DATA\\btama03.png",
                                          "DATA\\btama04.png", "DATA\\btama05.png"};
  static const char* const kBurst[5] = {"DATA\\ctama01.png", "DATA\\ctama02.png", "DATA\\ctama03.png",
                                        "DATA\\ctama04.png", "DATA\\ctama05.png"};
  LoadCommonImages();
  for (int k = 1; k <= 5; ++k) ReloadImage(fallingShotImages[k], kFalling[k - 1]);
  for (int k = 1; k <= 5; ++k) ReloadImage(burstShotImages[k], kBurst[k - 1]);
  if (QuitRequested()) return StageQuit;
  ReloadImage(bossImage, "DATA\\bosu05.png");
  ReloadImage(altShotImage, "DATA\\tamap.png");
  if (QuitRequested()) return StageQuit;
  ReloadImage(bossShotImage, "DATA\\tama3.png");
  ReloadImage(fireworkImage, ".\\DATA\\g.png");
  ReloadImage(clearImage, ".\\DATA\\clear.png");
  ReloadSound(hitSound, "MUSIC\\teki.wav");
  ReloadSound(fireworkSound, "MUSIC\\bomb03.mp3");
  ReloadSound(extendSound, "MUSIC\\start01.mp3");
  ReloadSound(bossMusic, ".\\MUSIC\\icerain.mp3");
  return 0;
}

int Start() {
  InitStarfield();
  EmptyPools(true);
  for (auto& b : burstShots) b.active = 0;
  SetStartValues();
  bossDx = 1;
  bossDy = 1;
  secondBout = false;
  StartMusicLooped(bossMusic);
  return 0;
}

const StageDef kStage5 = {5, Load, Start, nullptr, nullptr, nullptr, Stage5BossBlock, Stage5Clear, false};

}  // namespace

int RunStage5() { return RunStageFrame(kStage5); }
