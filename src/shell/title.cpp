// The title screen: picture, version, the run's best score, the packed title music, and Z to start.
#include <cstdio>

#include "audio/lzs.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "stage_kit/stage.h"

int RunTitleScreen() {
  const int white = MakeColor(255, 255, 255);
  int frameCount = 0;
  int previousPad = 0;

  int picture = LoadImage("DATA\\taitle.png", 0);
  // Each visit loads the music anew; the previous visit's copy is no longer needed.
  if (titleMusic != -1) DeleteSound(titleMusic);
  const char* musicFile = "MUSIC\\pimmo-fly.lzs";
  std::FILE* file = OpenGameFile(musicFile);
  if (file != nullptr) {
    titleMusic = LoadCompressedSound(file, musicFile);
  } else {
    std::fputs("    File open Error!!\n", stdout);
    std::fflush(stdout);
    titleMusic = -1;
  }
  DrawImage(0, 0, picture, 1);
  DrawText(299, 434, "Ver 1.02", white, 0);
  DrawTextFormat(0, 0, white, "Hi_Score %d", hiScore);
  PlaySound(titleMusic, kPlayLoop, 1);

  int result = 0;
  if (ProcessMessage() == -1) {
    result = -1;
  } else {
    for (;;) {
      if (CheckKey(kKeyEscape) == 1) {
        result = -1;
        break;
      }
      ++frameCount;
      if (frameCount >= 100) {
        DrawText(103, 175, "Zキーを押してください", white, 0);
        frameCount = 100;
        int pad = GetPadInput(kPadInputKeyAndPad1);
        if ((pad & kPadShot) != 0 && (previousPad & kPadShot) == 0) {
          StopSound(titleMusic);
          result = 0;
          break;
        }
        previousPad = pad;
      }
      FlipScreen();
      if (ProcessMessage() == -1) {
        result = -1;
        break;
      }
    }
  }
  // The picture is made anew on every visit; release this visit's copy.
  DeleteImage(picture, 0);
  return result;
}
