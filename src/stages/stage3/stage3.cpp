// RunStage3: the stage frame with stage 3's loads, no boss, and its clear by the clock.
#include "stages/stage3/stage3.h"

#include "platform/platform.h"
#include "stage/stage_frame.h"

namespace {

int Load() {
  LoadCommonImages();
  if (QuitRequested()) return StageQuit;
  ReloadImage(nuggetImage1, "DATA\\kin01.png");
  ReloadImage(nuggetImage2, "DATA\\kin02.png");
  ReloadImage(slimeImage, "DATA\\suraimu01.png");
  if (QuitRequested()) return StageQuit;
  ReloadImage(bossShotImage, "DATA\\tama3.png");
  ReloadImage(fireworkImage, ".\\DATA\\g.png");
  ReloadImage(clearImage, ".\\DATA\\clear.png");
  ReloadImage(debrisImage, "DATA\\end.png");
  ReloadSound(hitSound, "MUSIC\\teki.wav");
  ReloadSound(fireworkSound, "MUSIC\\bomb03.mp3");
  ReloadSound(extendSound, "MUSIC\\start01.mp3");
  ReloadSound(stageMusic, "MUSIC\\overdrive.mp3");
  ReloadSound(bossMusic, "MUSIC\\d.mp3");
  ReloadSound(coinSound, "MUSIC\\ren_coin.mp3");
  return 0;
}

int Start() {
  InitStarfield();
  EmptyPools(false);
  SetStartValues();
  StartMusicLooped(stageMusic);
  return 0;
}

// Stage 3 has no boss: the clock clears it, without fireworks.
int Clear() {
  if (stageSeconds > 105 && energy >= 1) return ShowClearPicture(stageMusic, false);
  return 0;
}

const StageDef kStage3 = {3, Load, Start, nullptr, nullptr, Stage3Waves, nullptr, Clear, true};

}  // namespace

int RunStage3() { return RunStageFrame(kStage3); }
