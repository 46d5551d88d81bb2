// Story scenes: page turning, the blinking prompt, quitting, the end of a scene, what each page
// shows, and the ending's hi-score page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/render/render.h"
#include "shell/shell.h"
#include "story/dialogue.h"
#include "story/story.h"
#include "support/game_fixture.h"

namespace {

// What one frame of a story scene put on the screen.
struct FrameView {
  int clears = 0;
  std::vector<std::string> images;  // file of each picture drawn, in drawing order
  std::vector<harness::DrawRecord> imageDraws;
  std::vector<harness::DrawRecord> lines;  // text records other than the prompt, in order
  bool prompt = false;
  int promptX = 0, promptY = 0;
  bool promptLast = true;  // nothing was drawn after the prompt
  bool loading = false;
};

FrameView CaptureFrame() {
  FrameView v;
  for (const auto& d : harness::FrameDraws()) {
    if (v.prompt) v.promptLast = false;
    switch (d.kind) {
      case harness::DrawRecord::Clear:
        ++v.clears;
        break;
      case harness::DrawRecord::Image:
      case harness::DrawRecord::Rotated:
        v.images.push_back(harness::ImagePath(d.handle));
        v.imageDraws.push_back(d);
        break;
      case harness::DrawRecord::Text:
        if (d.text == kPagePrompt) {
          v.prompt = true;
          v.promptX = d.x;
          v.promptY = d.y;
        } else if (d.text == kLoadingText) {
          v.loading = true;
        } else {
          v.lines.push_back(d);
        }
        break;
      case harness::DrawRecord::Line:
        break;
    }
  }
  return v;
}

std::string FirstLine(const FrameView& v) { return v.lines.empty() ? std::string() : v.lines[0].text; }

struct Walk {
  int result = 0;
  std::vector<FrameView> pages;  // one view per page shown, taken on a frame with the prompt
  int flipsAtLastHook = 0;
  std::vector<uint32_t> lastFrame;
};

// Reads a scene the way a player does: waits for each page's prompt, presses the shot button,
// lets go on the next frame. onPage runs at every page frame with the page's index (0-based) and
// may quit.
Walk WalkScene(int (*scene)(), const std::function<void(int page, const FrameView& v)>& onPage = nullptr,
               bool keepLastFrame = false) {
  Walk w;
  bool loadingSeen = false;
  bool pressed = false;
  int page = -1;
  w.result = RunSceneWithHook(
      scene,
      [&](int frame) {
        FrameView v = CaptureFrame();
        w.flipsAtLastHook = frame;
        if (keepLastFrame) {
          const uint32_t* fb = harness::Framebuffer();
          w.lastFrame.assign(fb, fb + kScreenWidth * kScreenHeight);
        }
        if (!loadingSeen) {
          loadingSeen = true;
          return;
        }
        if (page < 0 || pressed) {
          ++page;
          w.pages.push_back(v);
        } else if (v.prompt && !w.pages.back().prompt) {
          w.pages.back() = v;
        }
        if (onPage) onPage(page, v);
        if (pressed) {
          harness::SetPad(0);
          pressed = false;
        } else if (w.pages.back().prompt) {
          harness::SetPad(kPadShot);
          pressed = true;
        }
      },
      20000);
  return w;
}

struct SceneCase {
  const char* name;
  int (*run)();
  const Page* pages;
  int pageCount;
  const char* music;
};

const SceneCase kScenes[] = {
    {"story 1", RunStory1, story1Pages, 8, kStoryMusicFile},
    {"story 2", RunStory2, story2Pages, 8, kStoryMusicFile},
    {"story 3", RunStory3, story3Pages, 6, kStoryMusicFile},
    {"story 4", RunStory4, story4Pages, 6, kStoryMusicFile},
    {"story 5", RunStory5, story5Pages, 11, kStoryMusicFile},
    // With the score no better than the best, the ending is its 13 pages.
    {"ending", RunEnding, endingPages, 13, kEndingMusicFile},
};

// The code points of a UTF-8 string, each with the width DrawText gives it.
struct Glyph {
  uint32_t codePoint;
  int width;
};
std::vector<Glyph> Glyphs(const std::string& s) {
  std::vector<Glyph> out;
  size_t i = 0;
  while (i < s.size()) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 4;
    uint32_t cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back({cp, render::TextWidth(s.substr(i, n).c_str())});
    i += n;
  }
  return out;
}

bool AnyLit(const uint32_t* fb, int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (fb[y * kScreenWidth + x] != 0) return true;
    }
  }
  return false;
}

using StoryTest = GameTest;

// ---- What every page shows -------------------------------------------------------------------

TEST_F(StoryTest, EveryPageShowsItsSpeakerItsLinesAndThePromptBelowThem) {
  for (const SceneCase& sc : kScenes) {
    SCOPED_TRACE(sc.name);
    ResetGameState();
    Walk w = WalkScene(sc.run);
    EXPECT_EQ(w.result, 0);
    ASSERT_EQ(static_cast<int>(w.pages.size()), sc.pageCount);
    for (int p = 0; p < sc.pageCount; ++p) {
      SCOPED_TRACE("page " + std::to_string(p + 1));
      const FrameView& v = w.pages[p];
      const int lineCount = LineCount(sc.pages[p]);
      EXPECT_EQ(v.clears, 1);

      // Background, ship, the speaker's portrait (if any), text box; all with black left out.
      const std::string line1 = FirstLine(v);
      std::vector<std::string> expected = {"DATA\\utiu.png", "DATA\\roketto.png"};
      if (line1.rfind(kCaptainName, 0) == 0) expected.push_back("DATA\\kiti.png");
      if (line1.rfind(kPilotName, 0) == 0) expected.push_back("DATA\\ko.png");
      expected.push_back("DATA\\waku3.png");
      if (!v.images.empty() && !v.images[0].empty()) {
        EXPECT_EQ(v.images, expected);
      } else {
        EXPECT_EQ(v.images.size(), expected.size());  // pictures missing: count the draws only
      }
      ASSERT_EQ(v.imageDraws.size(), expected.size());
      EXPECT_EQ(v.imageDraws[0].x, 0);
      EXPECT_EQ(v.imageDraws[0].y, 0);
      EXPECT_EQ(v.imageDraws[1].x, 0);
      EXPECT_EQ(v.imageDraws[1].y, 0);
      if (expected.size() == 4) {
        bool captain = expected[2] == "DATA\\kiti.png";
        EXPECT_EQ(v.imageDraws[2].x, captain ? 0 : 211);
        EXPECT_EQ(v.imageDraws[2].y, captain ? 136 : 161);
      }
      EXPECT_EQ(v.imageDraws.back().x, 0);
      EXPECT_EQ(v.imageDraws.back().y, 306);

      // The lines as stored, one slot each, within the text box.
      ASSERT_EQ(static_cast<int>(v.lines.size()), lineCount);
      for (int i = 0; i < lineCount; ++i) {
        EXPECT_EQ(v.lines[i].text, sc.pages[p].lines[i]);
        EXPECT_EQ(v.lines[i].x, 17);
        EXPECT_EQ(v.lines[i].y, 338 + 16 * i);
        EXPECT_EQ(v.lines[i].handle, MakeColor(255, 255, 255));
        EXPECT_LE(render::TextWidth(v.lines[i].text.c_str()), kMaxLineCells * 8) << v.lines[i].text;
      }

      // The prompt on the slot after the last line, drawn last.
      EXPECT_TRUE(v.prompt);
      EXPECT_TRUE(v.promptLast);
      EXPECT_EQ(v.promptX, 17);
      EXPECT_EQ(v.promptY, 338 + 16 * lineCount);
    }
  }
}

TEST_F(StoryTest, PromptStandsBelowOneTwoAndThreeLinePages) {
  struct Case {
    int (*run)();
    int page;  // 0-based
    int promptY;
  };
  const Case cases[] = {
      {RunStory1, 2, 354},  // one line
      {RunStory1, 1, 370},  // two lines
      {RunStory1, 0, 386},  // three lines
      {RunStory4, 2, 386},  // three lines
      {RunEnding, 12, 386},  // the last credit page
  };
  for (const Case& c : cases) {
    ResetGameState();
    Walk w = WalkScene(c.run);
    ASSERT_GT(static_cast<int>(w.pages.size()), c.page);
    EXPECT_EQ(w.pages[c.page].promptY, c.promptY) << "page " << c.page + 1;
  }
}

// Every line fits 42 half-width cells and every character has a glyph of its own in its cell.
TEST_F(StoryTest, EveryLineFitsTheBoxWithAGlyphInEveryCell) {
  const int white = MakeColor(255, 255, 255);
  int widest = 0;
  for (const SceneCase& sc : kScenes) {
    for (int p = 0; p < sc.pageCount; ++p) {
      for (int i = 0; i < LineCount(sc.pages[p]); ++i) {
        const std::string line = sc.pages[p].lines[i];
        SCOPED_TRACE(std::string(sc.name) + " page " + std::to_string(p + 1) + ": " + line);
        const int width = render::TextWidth(line.c_str());
        EXPECT_LE(width, kMaxLineCells * 8);
        widest = std::max(widest, width);

        ClearScreen();
        DrawText(kTextX, kFirstLineY, line.c_str(), white, 0);
        const uint32_t* fb = harness::Framebuffer();
        int x = kTextX;
        for (const Glyph& g : Glyphs(line)) {
          const bool blank = g.codePoint == ' ' || g.codePoint == 0x3000;
          EXPECT_EQ(g.width, (g.codePoint < 0x80 || (g.codePoint >= 0xFF61 && g.codePoint <= 0xFF9F)) ? 8 : 16)
              << std::hex << g.codePoint;
          if (!blank) {
            EXPECT_TRUE(render::HasGlyph(g.codePoint)) << std::hex << g.codePoint;
            EXPECT_TRUE(AnyLit(fb, x, kFirstLineY, x + g.width, kFirstLineY + 16)) << std::hex << g.codePoint;
          } else {
            EXPECT_FALSE(AnyLit(fb, x, kFirstLineY, x + g.width, kFirstLineY + 16)) << "space at " << x;
          }
          x += g.width;
        }
        EXPECT_EQ(x, kTextX + width);
        EXPECT_FALSE(AnyLit(fb, x, kFirstLineY, kScreenWidth, kFirstLineY + 16));
      }
    }
  }
  // Scene 3's page 5 opens with the longest line of all: 42 cells, ending at x = 353.
  EXPECT_EQ(widest, kMaxLineCells * 8);
  EXPECT_EQ(render::TextWidth(story3Pages[4].lines[0]), kMaxLineCells * 8);
}

// ---- Loading, music and pictures ---------------------------------------------------------------

TEST_F(StoryTest, LoadsAfterTheLoadingScreenAndLoopsTheSceneMusic) {
  for (const SceneCase& sc : kScenes) {
    SCOPED_TRACE(sc.name);
    // The loading screen is the first flip, with the pictures still to come.
    ResetGameState();
    harness::ClearRecords();
    FrameView loading;
    RunSceneWithHook(sc.run, [&](int frame) {
      if (frame == 1) loading = CaptureFrame();
      harness::CloseWindow();
    });
    EXPECT_TRUE(loading.loading);
    EXPECT_EQ(loading.clears, 1);
    EXPECT_TRUE(loading.images.empty());
    EXPECT_TRUE(loading.lines.empty());

    ResetGameState();
    Walk w = WalkScene(sc.run);
    EXPECT_EQ(w.result, 0);
    const auto& loads = harness::Loads();
    const char* pictures[] = {"DATA\\utiu.png", "DATA\\waku3.png", "DATA\\kiti.png", "DATA\\ko.png",
                              "DATA\\roketto.png"};
    ASSERT_EQ(loads.size(), 6u);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(loads[i].kind, harness::LoadRecord::Image);
      EXPECT_EQ(loads[i].path, pictures[i]);
      EXPECT_EQ(loads[i].frame, 1);  // after the loading screen was shown
    }
    EXPECT_EQ(loads[5].kind, harness::LoadRecord::Sound);
    EXPECT_EQ(loads[5].path, sc.music);
    EXPECT_EQ(storyMusic, loads[5].handle);

    // Played looped at the start, stopped at the end, nothing else.
    const auto& sounds = harness::Sounds();
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0].kind, harness::SoundRecord::Play);
    EXPECT_EQ(sounds[0].handle, storyMusic);
    EXPECT_EQ(sounds[0].playType, kPlayLoop);
    EXPECT_EQ(sounds[0].frame, 1);
    EXPECT_EQ(sounds[1].kind, harness::SoundRecord::Stop);
    EXPECT_EQ(sounds[1].handle, storyMusic);

    // Every picture the scene loaded is freed at its end.
    for (int i = 0; i < 5; ++i) {
      if (loads[i].handle != -1) {
        EXPECT_EQ(GetImageSize(loads[i].handle, nullptr, nullptr), -1) << pictures[i];
      }
    }
  }
}

// ---- Page turning ------------------------------------------------------------------------------

TEST_F(StoryTest, AButtonHeldFromBeforeThePageDoesNotTurnIt) {
  // Held from the previous scene, or pressed while the loading screen shows: both are read before
  // the first page and need a release and a new press.
  for (int pressAtFrame : {0, 1}) {
    SCOPED_TRACE(pressAtFrame);
    ResetGameState();
    if (pressAtFrame == 0) harness::SetPad(kPadShot);
    std::vector<std::string> shown;
    int result = RunSceneWithHook(RunStory1, [&](int frame) {
      if (frame == pressAtFrame) harness::SetPad(kPadShot);
      if (frame > 1) shown.push_back(FirstLine(CaptureFrame()));
      if (frame == 40) harness::SetPad(0);
      if (frame == 42) harness::SetPad(kPadShot);
      if (frame == 44) harness::CloseWindow();
    });
    EXPECT_EQ(result, -1);
    ASSERT_EQ(shown.size(), 43u);  // frames 2 to 44
    for (int frame = 2; frame <= 42; ++frame) EXPECT_EQ(shown[frame - 2], story1Pages[0].lines[0]) << frame;
    EXPECT_EQ(shown[43 - 2], story1Pages[1].lines[0]);
    EXPECT_EQ(shown[44 - 2], story1Pages[1].lines[0]);
  }
}

TEST_F(StoryTest, EachPressTurnsOnePageWithNothingShownOnTheTurningFrame) {
  std::vector<FrameView> frames;  // index = flip number
  int result = RunSceneWithHook(RunStory1, [&](int frame) {
    frames.resize(frame + 1);
    frames[frame] = CaptureFrame();
    if (frame == 5) harness::SetPad(kPadShot);   // held for 100 frames: one page
    if (frame == 105) harness::SetPad(0);
    if (frame == 107) harness::SetPad(kPadShot);  // a new press: the next page
    if (frame == 110) harness::CloseWindow();
  });
  EXPECT_EQ(result, -1);
  for (int frame = 2; frame <= 110; ++frame) {
    SCOPED_TRACE(frame);
    const std::string expected = frame <= 5 ? story1Pages[0].lines[0]
                                 : frame <= 107 ? story1Pages[1].lines[0]
                                                : story1Pages[2].lines[0];
    EXPECT_EQ(FirstLine(frames[frame]), expected);
    // One page per flip: the turning frame neither drew the old page again nor flipped an
    // empty frame.
    EXPECT_EQ(frames[frame].clears, 1);
    EXPECT_EQ(static_cast<int>(frames[frame].lines.size()),
              LineCount(frame <= 5 ? story1Pages[0] : frame <= 107 ? story1Pages[1] : story1Pages[2]));
  }
}

TEST_F(StoryTest, EscapeOrCloseQuitsOnAnyPageAtOnce) {
  for (const SceneCase& sc : kScenes) {
    for (int quitPage : {0, sc.pageCount / 2, sc.pageCount - 1}) {
      for (bool escape : {true, false}) {
        SCOPED_TRACE(std::string(sc.name) + " page " + std::to_string(quitPage + 1) + (escape ? " Escape" : " close"));
        ResetGameState();
        int quitFlip = -1;
        Walk w = WalkScene(sc.run, [&](int page, const FrameView&) {
          if (page != quitPage || quitFlip != -1) return;
          quitFlip = harness::FlipCount();
          if (escape) {
            harness::SetKey(kKeyEscape, true);
          } else {
            harness::CloseWindow();
          }
        });
        EXPECT_EQ(w.result, -1);
        EXPECT_EQ(harness::FlipCount(), quitFlip);  // not one more frame
        EXPECT_EQ(static_cast<int>(w.pages.size()), quitPage + 1);
        // The program is ending: the music is left playing for the platform to close.
        for (const auto& s : harness::Sounds()) EXPECT_NE(s.kind, harness::SoundRecord::Stop);
      }
    }
  }
}

TEST_F(StoryTest, TurningTheLastPageEndsWithoutDrawingAgain) {
  Walk w = WalkScene(RunStory3, nullptr, true);
  EXPECT_EQ(w.result, 0);
  EXPECT_EQ(harness::FlipCount(), w.flipsAtLastHook);
  EXPECT_TRUE(harness::FrameDraws().empty());
  const uint32_t* fb = harness::Framebuffer();
  ASSERT_EQ(w.lastFrame.size(), static_cast<size_t>(kScreenWidth * kScreenHeight));
  EXPECT_TRUE(std::equal(w.lastFrame.begin(), w.lastFrame.end(), fb));
  EXPECT_EQ(FirstLine(w.pages.back()), story3Pages[5].lines[0]);
}

// ---- The blinking prompt -----------------------------------------------------------------------

TEST_F(StoryTest, PromptBlinksOnWholeSecondsAndKeepsItsPhaseAcrossAPageTurn) {
  harness::SetWallClockBase(2000);
  struct Seen {
    bool prompt;
    long long second;  // wall clock when the frame was shown
    std::string line1;
  };
  std::vector<Seen> seen;  // from the first page frame on
  int firstHiddenAt = -1;
  int turnAt = -1;
  int result = RunSceneWithHook(RunStory2, [&](int frame) {
    if (frame == 1) return;  // loading screen
    FrameView v = CaptureFrame();
    seen.push_back({v.prompt, GetWallSeconds(), FirstLine(v)});
    int i = static_cast<int>(seen.size()) - 1;
    if (!v.prompt && firstHiddenAt < 0) firstHiddenAt = i;
    // Turn the page well inside the hidden second.
    if (firstHiddenAt >= 0 && i == firstHiddenAt + 20) {
      harness::SetPad(kPadShot);
      turnAt = i;
    }
    if (frame == 290) harness::CloseWindow();  // well inside the fifth second
  });
  EXPECT_EQ(result, -1);
  ASSERT_GT(turnAt, 0);
  ASSERT_EQ(seen.size(), 289u);

  EXPECT_TRUE(seen[0].prompt);  // the first frame shows it
  // The frame after the press shows the next page, still without the prompt.
  EXPECT_EQ(seen[turnAt].line1, story2Pages[0].lines[0]);
  EXPECT_EQ(seen[turnAt + 1].line1, story2Pages[1].lines[0]);
  EXPECT_FALSE(seen[turnAt].prompt);
  EXPECT_FALSE(seen[turnAt + 1].prompt);

  // The prompt changes only just after the wall-clock second does (the frame reads the clock
  // after drawing), and it follows every change.
  auto secondChangedAt = [&](size_t j) { return j >= 1 && j < seen.size() && seen[j].second != seen[j - 1].second; };
  int secondChanges = 0, toggles = 0;
  for (size_t i = 1; i < seen.size(); ++i) {
    if (seen[i].prompt != seen[i - 1].prompt) {
      ++toggles;
      EXPECT_TRUE(secondChangedAt(i) || secondChangedAt(i - 1) || secondChangedAt(i - 2) || secondChangedAt(i - 3))
          << "prompt changed at frame " << i + 2 << " with no new second";
    }
    if (i + 3 < seen.size() && secondChangedAt(i)) ++secondChanges;
  }
  EXPECT_GE(secondChanges, 4);
  EXPECT_EQ(toggles, secondChanges);
  // One second shown, one hidden: runs of about 60 frames, never restarted by the turn.
  int run = 1;
  for (size_t i = 1; i < seen.size(); ++i) {
    if (seen[i].prompt == seen[i - 1].prompt) {
      ++run;
      continue;
    }
    if (i != static_cast<size_t>(run)) {  // the first run starts with the scene, not a second
      EXPECT_NEAR(run, 60, 1) << "run ending at " << i;
    }
    run = 1;
  }
}

// ---- The ending's hi-score page ------------------------------------------------------------------

TEST_F(StoryTest, HiScorePageOnlyForAStrictlyBetterScore) {
  struct Case {
    int hiScoreBefore, score;
    bool pageShown;
  };
  const Case cases[] = {
      {0, 0, false},
      {52300, 52300, false},   // raised already by a game over in this run
      {52300, 52299, false},
      {52300, 52310, true},
      {0, 1234567, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.hiScoreBefore) + " vs " + std::to_string(c.score));
    ResetGameState();
    hiScore = c.hiScoreBefore;
    score = c.score;
    energy = 3;
    int hiScoreOnPage14 = -1;
    Walk w = WalkScene(RunEnding, [&](int page, const FrameView&) {
      if (page == 13 && hiScoreOnPage14 < 0) hiScoreOnPage14 = hiScore;
    });
    EXPECT_EQ(w.result, 0);
    EXPECT_EQ(score, c.score);
    EXPECT_EQ(energy, 3);
    EXPECT_EQ(hiScore, std::max(c.hiScoreBefore, c.score));
    if (!c.pageShown) {
      ASSERT_EQ(w.pages.size(), 13u);
      // Page 13 stays on the screen.
      EXPECT_EQ(w.pages.back().promptY, 386);
      continue;
    }
    ASSERT_EQ(w.pages.size(), 14u);
    EXPECT_EQ(hiScoreOnPage14, c.score);  // raised before the page was drawn
    const FrameView& v = w.pages[13];
    // Background and text box only: no ship, no portrait.
    ASSERT_EQ(v.imageDraws.size(), 2u);
    EXPECT_EQ(v.imageDraws[0].y, 0);
    EXPECT_EQ(v.imageDraws[1].y, 306);
    if (!v.images[0].empty()) {
      EXPECT_EQ(v.images[0], "DATA\\utiu.png");
      EXPECT_EQ(v.images[1], "DATA\\waku3.png");
    }
    ASSERT_EQ(v.lines.size(), 2u);
    EXPECT_EQ(v.lines[0].text, "HI-Score更新！");
    EXPECT_EQ(v.lines[0].x, 17);
    EXPECT_EQ(v.lines[0].y, 338);
    EXPECT_EQ(v.lines[1].text, "Hi_Score " + std::to_string(c.score) + " です！");
    EXPECT_EQ(v.lines[1].x, 17);
    EXPECT_EQ(v.lines[1].y, 354);
    EXPECT_EQ(v.lines[1].handle, MakeColor(255, 255, 255));
    EXPECT_EQ(v.promptY, 370);
  }
}

TEST_F(StoryTest, ClosingOnTheHiScorePageKeepsTheNewBest) {
  hiScore = 100;
  score = 900;
  Walk w = WalkScene(RunEnding, [&](int page, const FrameView&) {
    if (page == 13) harness::CloseWindow();
  });
  EXPECT_EQ(w.result, -1);
  EXPECT_EQ(w.pages.size(), 14u);
  EXPECT_EQ(hiScore, 900);
}

// ---- In the game's chain ------------------------------------------------------------------------

TEST_F(StoryTest, StoryOneStandsBetweenTheTitleAndStageOne) {
  std::vector<std::string> firstLines;  // each story page's line 1, as the frames showed them
  int result = RunSceneWithHook(GameMain, [&](int frame) {
    harness::SetPad(frame % 2 == 0 ? kPadShot : 0);
    FrameView v = CaptureFrame();
    for (const auto& line : v.lines) {
      if (line.x == kTextX && line.y == kFirstLineY && (firstLines.empty() || firstLines.back() != line.text)) {
        firstLines.push_back(line.text);
      }
    }
    for (const auto& load : harness::Loads()) {
      if (load.path == "MUSIC\\hakugin.mp3") harness::CloseWindow();
    }
  }, 5000);
  EXPECT_EQ(result, 0);

  std::vector<std::string> order;
  for (const auto& load : harness::Loads()) order.push_back(load.path);
  auto at = [&](const char* path) { return std::find(order.begin(), order.end(), path) - order.begin(); };
  EXPECT_LT(at("DATA\\taitle.png"), at("DATA\\utiu.png"));
  EXPECT_LT(at("MUSIC\\satui.mp3"), at("MUSIC\\hakugin.mp3"));
  EXPECT_LT(at("MUSIC\\hakugin.mp3"), static_cast<long>(order.size()));
  ASSERT_FALSE(firstLines.empty());
  EXPECT_EQ(firstLines.size(), 8u);
  EXPECT_EQ(firstLines.front(), story1Pages[0].lines[0]);
  EXPECT_EQ(firstLines.back(), story1Pages[7].lines[0]);
}

}  // namespace
