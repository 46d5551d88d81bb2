// The dialogue engine: loading screen, the page layout, page turning on a fresh press of the shot
// button, the prompt that blinks on whole wall-clock seconds, and the end of a scene.
#include "story/dialogue.h"

#include "platform/platform.h"
#include "stage_kit/stage.h"
#include "story/story.h"

namespace {

void DrawPage(const DialogueScene& scene, const Page& page) {
  const int white = MakeColor(255, 255, 255);
  ClearScreen();
  DrawImage(0, 0, scene.background, 1);
  if (page.kind != PageKind::HiScore) DrawImage(0, 0, scene.shipPicture, 1);
  if (page.kind == PageKind::Captain) DrawImage(0, 136, scene.captainImage, 1);
  if (page.kind == PageKind::Pilot) DrawImage(211, 161, scene.pilotImage, 1);
  DrawImage(0, 306, scene.textBox, 1);
  const int lines = LineCount(page);
  for (int i = 0; i < lines; ++i) {
    const int y = kFirstLineY + kLineHeight * i;
    if (page.kind == PageKind::HiScore && i == 1) {
      DrawTextFormat(kTextX, y, white, page.lines[i], hiScore);
    } else {
      DrawText(kTextX, y, page.lines[i], white, 0);
    }
  }
  if (scene.blinkPhase == 0) DrawText(kTextX, PromptY(page), kPagePrompt, white, 0);
}

}  // namespace

void OpenDialogueScene(DialogueScene& scene, const char* musicFile) {
  scene.lastSecond = GetWallSeconds();

  ClearScreen();
  DrawText(150, 208, kLoadingText, MakeColor(255, 255, 255), 0);
  FlipScreen();

  // Read before loading, so a button still held from the previous scene cannot turn page 1.
  scene.previousPad = GetPadInput(kPadInputKeyAndPad1);

  scene.background = LoadImage("DATA\\utiu.png", 0);
  scene.textBox = LoadImage("DATA\\waku3.png", 0);
  scene.captainImage = LoadImage("DATA\\kiti.png", 0);
  scene.pilotImage = LoadImage("DATA\\ko.png", 0);
  scene.shipPicture = LoadImage("DATA\\roketto.png", 0);

  // The previous scene left its copy stopped; without this every visit would keep another
  // decoded track alive for the rest of the run.
  DeleteSound(storyMusic);
  storyMusic = LoadSound(musicFile, 3, -1);
  PlaySound(storyMusic, kPlayLoop, 1);

  scene.blinkPhase = 0;
}

int ShowPages(DialogueScene& scene, const Page* pages, int pageCount) {
  for (int p = 0; p < pageCount; ++p) {
    for (;;) {
      if (ProcessMessage() == -1) return -1;
      if (CheckKey(kKeyEscape) == 1) return -1;

      const int pad = GetPadInput(kPadInputKeyAndPad1);
      if ((pad & kPadShot) != 0 && (scene.previousPad & kPadShot) == 0) {
        // The turn itself shows nothing: the next page is drawn on the following frame.
        scene.previousPad = pad;
        break;
      }

      DrawPage(scene, pages[p]);
      // Timed by the wall clock, not by frames, and never restarted by a page turn.
      const long long now = GetWallSeconds();
      if (now > scene.lastSecond) {
        scene.lastSecond = now;
        scene.blinkPhase ^= 1;
      }
      FlipScreen();
      scene.previousPad = pad;
    }
  }
  return 0;
}

void CloseDialogueScene(DialogueScene& scene) {
  StopSound(storyMusic);
  DeleteImage(scene.background, 0);
  DeleteImage(scene.textBox, 0);
  DeleteImage(scene.captainImage, 0);
  DeleteImage(scene.pilotImage, 0);
  DeleteImage(scene.shipPicture, 0);
}

int RunDialogueScene(const Page* pages, int pageCount, const char* musicFile) {
  DialogueScene scene{};
  OpenDialogueScene(scene, musicFile);
  if (ShowPages(scene, pages, pageCount) == -1) return -1;
  CloseDialogueScene(scene);
  return 0;
}
