// The ending: how the story ends, the staff roll as pages of the dialogue engine, and the hi-score
// page for a run that beat the best score.
#include "platform/platform.h"
#include "stage_kit/stage.h"
#include "story/dialogue.h"
#include "story/story.h"

constexpr Page endingPages[13] = {
    {PageKind::Narration, {"もるて吉ともるて子はその後、無事帰還し集", "めた金塊を使って優雅に暮らすと思ったら、"}},  // page 1
    {PageKind::Narration, {"新しいロケットを買ってしまって、全財産な", "くなってしまったのでした・・"}},  // page 2
    {PageKind::Captain, {"もるて吉「いやーいい買い物したな」"}},  // page 3
    {PageKind::Pilot, {"もるて子「いい買い物でしたね」"}},  // page 4
    {PageKind::Pilot, {"もるて子「ほんと私たちってロケット好きで", "　　　　　すねー」"}},  // page 5
    {PageKind::Captain, {"もるて吉「ロケットマニアだな、ハハハハハ", "          」"}},  // page 6
    {PageKind::Narration, {"まだまだ、冒険は続きそうだ"}},  // page 7
    // The staff roll: turned page by page like the story, with no portrait.
    {PageKind::Narration, {"　　　　　　もるてもるて２"}},  // page 8
    {PageKind::Narration, {"プログラム　もるてもるて２ 開発チーム"}},  // page 9
    {PageKind::Narration, {"開発環境　GCC・CMake・Debian GNU/Linux",
                           "SDL2・SDL2_image・SDL2_mixer・GNU Unifont"}},  // page 10
    {PageKind::Narration, {"音楽・効果音　もるてもるて２ 開発チーム",
                           "FluidSynth・FluidR3_GM・LAME で制作"}},  // page 11
    {PageKind::Narration, {"        THANKS FOR PLAYING!!"}},  // page 12
    {PageKind::Narration, {"(C) 2026 もるてもるて２ 開発チーム", "All rights reserved.",
                           "またいつか、宇宙のどこかで！"}},  // page 13
};
static_assert(ScriptWellFormed(endingPages));

constexpr Page hiScorePage = {PageKind::HiScore, {"HI-Score更新！", "Hi_Score %d です！"}};
static_assert(LineCount(hiScorePage) == 2);

int RunEnding() {
  DialogueScene scene{};
  OpenDialogueScene(scene, kEndingMusicFile);
  if (ShowPages(scene, endingPages) == -1) return -1;
  // Only a strictly better score earns the page, and the best is raised before it is drawn.
  if (score > hiScore) {
    hiScore = score;
    if (ShowPages(scene, &hiScorePage, 1) == -1) return -1;
  }
  CloseDialogueScene(scene);
  return 0;
}
