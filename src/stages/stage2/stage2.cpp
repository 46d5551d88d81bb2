// RunStage2: the stage frame with stage 2's loads (no quit tests), its music checks and hooks.
#include "stages/stage2/stage2.h"

#include "platform/platform.h"
#include "stage/stage_frame.h"

namespace {

int Load() {
  LoadCommonImages();
  ReloadImage(arrowImage, "DATA\\ya.png");
  ReloadImage(archerImage, "DATA\\teki02-01-01.png");
  ReloadImage(fireballImage, "DATA\\hi.png");
  ReloadImage(bomberImage1, "DATA\\teki02-02-01.png");
  ReloadImage(bomberImage2, "DATA\\teki02-02-02.png");
  ReloadImage(boss2Image, "DATA\\bosu02.png");
  ReloadImage(bossShotImage, "DATA\\tama3.png");
  ReloadImage(fireworkImage, ".\\DATA\\g.png");
  ReloadImage(clearImage, ".\\DATA\\clear.png");
  ReloadSound(hitSound, "MUSIC\\teki.wav");
  ReloadSound(fireworkSound, "MUSIC\\bomb03.mp3");
  ReloadSound(extendSound, "MUSIC\\start01.mp3");
  ReloadSound(stageMusic, ".\\MUSIC\\seisai.mp3");
  ReloadSound(bossMusic, ".\\MUSIC\\d.mp3");
  return 0;
}

int Start() {
  if (bossMusic == -1) {
    ShowMessageBox("もるてもるて", "読み込みえらー");
    return StageQuit;
  }
  if (PlaySound(stageMusic, kPlayLoop, 1) == -1) {
    ShowMessageBox("もるてもるて", "演奏出来ません");
    return StageQuit;
  }
  InitStarfieldFast();
  EmptyPools(true);
  SetStartValues();
  bossMusicOn = 0;
  return 0;
}

int Clear() { return bossPhase == 4 ? ClearSequence(false) : 0; }

const StageDef kStage2 = {2, Load, Start, nullptr, Stage2Pull, Stage2Waves, Stage2BossBlock, Clear, true};

}  // namespace

int RunStage2() { return RunStageFrame(kStage2); }
