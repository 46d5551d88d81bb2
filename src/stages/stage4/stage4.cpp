// RunStage4: the stage frame with stage 4's loads and its two bosses, boss music from the start.
#include "stages/stage4/stage4.h"

#include "platform/platform.h"
#include "stage/stage_frame.h"

int currentBoss = 0;

namespace {

int Load() {
  LoadCommonImages();
  if (QuitRequested()) return StageQuit;
  ReloadImage(fireballImage, "DATA\\hi.png");
  ReloadImage(bomberImage1, "DATA\\teki02-02-01.png");
  ReloadImage(bomberImage2, "DATA\\teki02-02-02.png");
  ReloadImage(bossImage, "DATA\\teki05.png");
  ReloadImage(boss2Image, "DATA\\bosu02.png");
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
  return 0;
}

int Start() {
  InitStarfield();
  EmptyPools(true);
  SetStartValues();
  currentBoss = 0;
  StartMusicLooped(bossMusic);
  return 0;
}

const StageDef kStage4 = {4, Load, Start, nullptr, nullptr, nullptr, Stage4BossBlock, Stage4Clear, true};

}  // namespace

int RunStage4() { return RunStageFrame(kStage4); }
