// The five dialogues between the captain and the pilot, one page table per scene, and the scene
// routines that play them before stages 1 to 5.
#include "story/dialogue.h"
#include "story/story.h"

// Continuation lines keep their own indentation (ten ASCII or five full-width spaces), exactly as
// each line was written.

// Scene 1, before stage 1: chased by the mysterious monsters into the rock belt.
constexpr Page story1Pages[8] = {
    {PageKind::Captain, {"もるて吉「うおーーーーーー！", "          不思議モンスターが追っかけてく", "          るぞ！？」"}},  // page 1
    {PageKind::Pilot, {"もるて子「１匹倒すと全部リンクするようで", "          すね」"}},  // page 2
    {PageKind::Captain, {"もるて吉「回避策はあるのか？？」"}},  // page 3
    {PageKind::Pilot, {"もるて子「操縦に必死で考えられません！」"}},  // page 4
    {PageKind::Captain, {"もるて吉「こうなったら、全部倒すぞー！！", "          ！」"}},  // page 5
    {PageKind::Pilot, {"もるて子「そんな無茶な！」"}},  // page 6
    {PageKind::Pilot, {"もるて子「あの岩石地帯に逃げ込みましょう", "          ！？」"}},  // page 7
    {PageKind::Captain, {"もるて吉「分かった、向かえ！」"}},  // page 8
};

// Scene 2, after stage 1: the magnetic field takes the helm.
constexpr Page story2Pages[8] = {
    {PageKind::Captain, {"もるて吉「よくやったもるて子」"}},  // page 1
    {PageKind::Pilot, {"もるて子「いやいやーそれほどでも＾＾」"}},  // page 2
    {PageKind::Captain, {"もるて吉「それでは、私は一服でもするかな", "　　　　　？」"}},  // page 3
    {PageKind::Pilot, {"もるて子「艦長！舵が効きません！！！」"}},  // page 4
    {PageKind::Captain, {"もるて吉「なんだと！？」"}},  // page 5
    {PageKind::Pilot, {"もるて子「強力な磁場が働いているようです", "　　　　　！」"}},  // page 6
    {PageKind::Captain, {"もるて吉「機体が鉄だからな、っておい何と", "          かするんだもるて子！」"}},  // page 7
    {PageKind::Pilot, {"もるて子「勝手に機体が進むー！！！」"}},  // page 8
};

// Scene 3, after stage 2: gold ahead, with monsters mixed in.
constexpr Page story3Pages[6] = {
    {PageKind::Captain, {"もるて吉「よくやった！」"}},  // page 1
    {PageKind::Pilot, {"もるて子「危なかったですー＞＜」"}},  // page 2
    {PageKind::Captain, {"もるて吉「前から来るあれは何だ！？」"}},  // page 3
    {PageKind::Pilot, {"もるて子「どうも金塊のようです！！！敵も", "　　　　　混ざってます～」"}},  // page 4
    {PageKind::Captain, {"もるて吉「すべて回収するんだ！敵は撃破し」", "　　　　　ろいいな」"}},  // page 5
    {PageKind::Pilot, {"もるて子「アイアイサー」"}},  // page 6
};

// Scene 4, after stage 3: the ghosts of the beaten bosses.
constexpr Page story4Pages[6] = {
    {PageKind::Captain, {"もるて吉「なんか嫌な予感がする・・」"}},  // page 1
    {PageKind::Pilot, {"もるて子「なんですかそれ？？」"}},  // page 2
    {PageKind::Captain, {"もるて吉「いままで倒してきた不思議モンス", "　　　　　ターの亡霊が話し掛けてくる・・", "　　　　　」"}},  // page 3
    {PageKind::Pilot, {"もるて子「艦長しっかりしてください！」"}},  // page 4
    {PageKind::Captain, {"もるて吉「見ろ！あれだ！」"}},  // page 5
    {PageKind::Pilot, {"もるて子「えーーーー！？そんなことって！", "　　　　　？」"}},  // page 6
};

// Scene 5, after stage 4: the last monster and the secret weapon.
constexpr Page story5Pages[11] = {
    {PageKind::Pilot, {"もるて子「まさか亡霊とは・・」"}},  // page 1
    {PageKind::Captain, {"もるて吉「だろ！？」"}},  // page 2
    {PageKind::Pilot, {"もるて子「艦長がおかしくなったと思っちゃ", "　　　　　った＾＾」"}},  // page 3
    {PageKind::Captain, {"もるて吉「馬鹿言え！」"}},  // page 4
    {PageKind::Pilot, {"もるて子「艦長！得体の知れないでかいモン", "　　　　　スターがやってきます！！」"}},  // page 5
    {PageKind::Captain, {"もるて吉「何！？まさか最後のボス的キャラ", "          クター？？」"}},  // page 6
    {PageKind::Pilot, {"もるて子「そうです！これをやっつければい", "　　　　　いんです！」"}},  // page 7
    {PageKind::Captain, {"もるて吉「よし！最後だ・・この秘密兵器を", "          ・・」"}},  // page 8
    {PageKind::Pilot, {"もるて子「なんです？？」"}},  // page 9
    {PageKind::Captain, {"もるて吉「ポチットな」"}},  // page 10
    {PageKind::Pilot, {"もるて子「うわーすげーこんな兵器があった", "　　　　　とは！！」"}},  // page 11
};

// A short table would leave empty pages at its end, which these checks reject as well.
static_assert(ScriptWellFormed(story1Pages));
static_assert(ScriptWellFormed(story2Pages));
static_assert(ScriptWellFormed(story3Pages));
static_assert(ScriptWellFormed(story4Pages));
static_assert(ScriptWellFormed(story5Pages));

int RunStory1() { return RunDialogueScene(story1Pages, kStoryMusicFile); }
int RunStory2() { return RunDialogueScene(story2Pages, kStoryMusicFile); }
int RunStory3() { return RunDialogueScene(story3Pages, kStoryMusicFile); }
int RunStory4() { return RunDialogueScene(story4Pages, kStoryMusicFile); }
int RunStory5() { return RunDialogueScene(story5Pages, kStoryMusicFile); }
