// RunStage1: the stage frame with stage 1's loads, start and hooks.
#include "stages/stage1/stage1.h"

#include "platform/platform.h"
#include "stage/stage_frame.h"

namespace {

int Load() {
  LoadCommonImages();
  if (QuitRequested()) return StageQuit;
  ReloadImage(diverImage1, "DATA\\teki01-1.png");
  ReloadImage(diverImage2, "DATA\\teki01-2.png");
  ReloadImage(riserImage, "DATA\\teki00-1.png");
  ReloadImage(rockImage1, "DATA\\iwa01.png");
  ReloadImage(rockImage2, "DATA\\iwa02.png");
  ReloadImage(rockImage3, "DATA\\iwa03.png");
  ReloadImage(swayerImage1, "DATA\\teki03-1.png");
  ReloadImage(swayerImage2, "DATA\\teki03-2.png");
  ReloadImage(gunnerImage, "DATA\\teki04.png");
  ReloadImage(debrisImage, "DATA\\end.png");
  if (QuitRequested()) return StageQuit;
  ReloadImage(bossShotImage, "DATA\\tama3.png");
  ReloadImage(bossImage, "DATA\\teki05.png");
  ReloadImage(fireworkImage, ".\\DATA\\g.png");
  ReloadImage(clearImage, ".\\DATA\\clear.png");
  ReloadSound(hitSound, "MUSIC\\teki.wav");
  ReloadSound(rockSound, "MUSIC\\do-n.wav");
  ReloadSound(fireworkSound, "MUSIC\\bomb03.mp3");
  ReloadSound(extendSound, "MUSIC\\start01.mp3");
  ReloadSound(stageMusic, "MUSIC\\hakugin.mp3");
  ReloadSound(bossMusic, "MUSIC\\d.mp3");
  return 0;
}

int Start() {
  InitStarfield();
  EmptyPools(true);
  SetStartValues();
  score = 0;
  energy = 5;
  extendLevel = 0;
  bossMusicOn = 0;
  StartMusicLooped(stageMusic);
  return 0;
}

void Early() {
  if (stageSeconds < 30) UpdateRisers();
}

int Clear() { return bossPhase == 4 ? ClearSequence(false) : 0; }

const StageDef kStage1 = {1, Load, Start, Early, nullptr, Stage1Waves, Stage1BossBlock, Clear, true};

}  // namespace

int RunStage1() { return RunStageFrame(kStage1); }
