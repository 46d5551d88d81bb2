// The dialogue engine every story scene runs on, and the page data the scenes are made of.
#pragma once

#include <cstddef>

// Whose picture stands beside the text. A hi-score page has no portrait and no ship either.
enum class PageKind { Captain, Pilot, Narration, HiScore };

struct Page {
  PageKind kind;
  const char* lines[3];  // UTF-8; the unused slots are nullptr
};

constexpr int kMaxPageLines = 3;
constexpr int kTextX = 17;
constexpr int kFirstLineY = 338;
constexpr int kLineHeight = 16;
// A line may be no wider than the text box: 42 half-width cells.
constexpr int kMaxLineCells = 42;

// Nineteen full-width spaces put the triangle at the right of the text box.
constexpr char kPagePrompt[] = "　　　　　　　　　　　　　　　　　　　▼";
constexpr char kLoadingText[] = "NOW Loading...";

constexpr char kStoryMusicFile[] = "MUSIC\\satui.mp3";
constexpr char kEndingMusicFile[] = "MUSIC\\eve2008.mp3";

constexpr char kCaptainName[] = "もるて吉「";
constexpr char kPilotName[] = "もるて子「";

constexpr int LineCount(const Page& page) {
  int n = 0;
  while (n < kMaxPageLines && page.lines[n] != nullptr) ++n;
  return n;
}

// The prompt takes the line slot below the page's last line.
constexpr int PromptY(const Page& page) { return kFirstLineY + kLineHeight * LineCount(page); }

// ---- Compile-time checks the script tables run on themselves ---------------------------------

constexpr bool StartsWith(const char* text, const char* prefix) {
  for (; *prefix != '\0'; ++text, ++prefix) {
    if (*text != *prefix) return false;
  }
  return true;
}

// One to three lines, filled from the top with no gap.
constexpr bool LinesPacked(const Page& page) {
  int n = LineCount(page);
  if (n == 0) return false;
  for (int i = n; i < kMaxPageLines; ++i) {
    if (page.lines[i] != nullptr) return false;
  }
  return true;
}

// A speech page shows the portrait of whoever line 1 names; other pages name nobody there.
constexpr bool PortraitMatchesSpeaker(const Page& page) {
  bool captain = StartsWith(page.lines[0], kCaptainName);
  bool pilot = StartsWith(page.lines[0], kPilotName);
  switch (page.kind) {
    case PageKind::Captain:
      return captain;
    case PageKind::Pilot:
      return pilot;
    default:
      return !captain && !pilot;
  }
}

// A speech's continuation lines stand under the text after the name: ten ASCII spaces or five
// full-width ones, and nothing else before the words.
constexpr bool ContinuationIndented(const Page& page) {
  if (page.kind != PageKind::Captain && page.kind != PageKind::Pilot) return true;
  for (int i = 1; i < LineCount(page); ++i) {
    const char* line = page.lines[i];
    bool ascii = StartsWith(line, "          ") && line[10] != ' ';
    bool wide = StartsWith(line, "　　　　　") && !StartsWith(line + 15, "　") && line[15] != ' ';
    if (!ascii && !wide) return false;
  }
  return true;
}

template <std::size_t N>
constexpr bool ScriptWellFormed(const Page (&pages)[N]) {
  for (const Page& page : pages) {
    if (page.kind == PageKind::HiScore) return false;
    if (!LinesPacked(page) || !PortraitMatchesSpeaker(page) || !ContinuationIndented(page)) return false;
  }
  return true;
}

// ---- Page data ---------------------------------------------------------------------------------

extern const Page story1Pages[8];
extern const Page story2Pages[8];
extern const Page story3Pages[6];
extern const Page story4Pages[6];
extern const Page story5Pages[11];
extern const Page endingPages[13];
// Shown after the staff roll only when the run's score beats the best; line 2 is a printf format
// for the new best.
extern const Page hiScorePage;

// ---- Engine ------------------------------------------------------------------------------------

// What a running scene keeps from page to page.
struct DialogueScene {
  int previousPad;
  int blinkPhase;
  long long lastSecond;
  int background, textBox, captainImage, pilotImage, shipPicture;
};

// Loading screen, pictures and looped music (its handle goes to storyMusic).
void OpenDialogueScene(DialogueScene& scene, const char* musicFile);
// Shows the pages one after another; 0 once the last has been turned, -1 when the player quits.
int ShowPages(DialogueScene& scene, const Page* pages, int pageCount);
// Stops the music and frees the pictures. The screen keeps the last page.
void CloseDialogueScene(DialogueScene& scene);

template <std::size_t N>
int ShowPages(DialogueScene& scene, const Page (&pages)[N]) {
  return ShowPages(scene, pages, static_cast<int>(N));
}

// A whole dialogue scene: open, every page, close.
int RunDialogueScene(const Page* pages, int pageCount, const char* musicFile);

template <std::size_t N>
int RunDialogueScene(const Page (&pages)[N], const char* musicFile) {
  return RunDialogueScene(pages, static_cast<int>(N), musicFile);
}
