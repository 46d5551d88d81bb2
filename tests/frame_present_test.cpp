// The framebuffer's bookkeeping between frames and the copy into a window: a frame that repeats the
// one before is not drawn again, a frame that parts from it late ends up exactly as if drawn afresh,
// ClearScreen leaves nothing behind, and the window gets exactly the frame, scaled and clipped,
// with nothing copied when nothing changed.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/harness.h"
#include "platform/platform.h"
#include "platform/render/present.h"
#include "platform/render/render.h"
#include "platform/render/render_internal.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint32_t> Frame() {
  return std::vector<uint32_t>(render::Pixels(), render::Pixels() + kScreenWidth * kScreenHeight);
}

int NonBlack() {
  int n = 0;
  for (uint32_t p : Frame()) n += p != 0 ? 1 : 0;
  return n;
}

class FrameBookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlatformEnd();
    harness::Reset();
    ASSERT_EQ(PlatformInit(), 0);
    fs::create_directories(dir_);
    // A 6 x 4 picture with a see-through column, so the colour key matters.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 6, 4, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < 4; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < 6; ++x) row[x] = x == 2 ? 0 : 0x102030u * static_cast<uint32_t>(x + y + 1);
    }
    ASSERT_EQ(IMG_SavePNG(s, (dir_ + "/p.png").c_str()), 0);
    SDL_FreeSurface(s);
    picture_ = LoadImage((dir_ + "\\p.png").c_str(), 0);
    other_ = LoadImage((dir_ + "\\p.png").c_str(), 0);
    ASSERT_NE(picture_, -1);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  const std::string dir_ = "frame_present_tmp";
  int picture_ = -1, other_ = -1;
};

using Step = std::function<void(int picture, int other)>;
struct FrameCase {
  const char* what;
  std::vector<Step> steps;
  bool repeats;  // what EndFrame must say
};

const int kWhite = 0xFFFFFF;
const Step kClear = [](int, int) { ClearScreen(); };
Step Picture(int x, int y) {
  return [x, y](int p, int) { DrawImage(x, y, p, 1); };
}
Step Text(int x, int y, const char* s) {
  return [x, y, s](int, int) { DrawText(x, y, s, kWhite, 0); };
}
const Step kTurned = [](int p, int) { DrawImageRotated(100, 120, 2.0, 0.7, p, 1, 1); };
const Step kLine = [](int, int) { DrawLine(-20, 440, 400, 300, 0x00FF00, 5); };
const Step kReadPixels = [](int, int) { render::Pixels(); };
const Step kDeleteOther = [](int, int o) { DeleteImage(o, 0); };

// One sequence of frames, each drawn and ended in turn; the pixels after each frame's end.
std::vector<std::vector<uint32_t>> Play(const std::vector<FrameCase>& frames, int picture, int other, bool afresh,
                                        std::vector<bool>* repeats) {
  std::vector<std::vector<uint32_t>> out;
  for (const FrameCase& f : frames) {
    if (afresh) render::ForgetFrames();  // every call drawn as it comes
    for (const Step& s : f.steps) s(picture, other);
    const bool repeated = render::EndFrame();
    if (repeats != nullptr) repeats->push_back(repeated);
    out.push_back(Frame());
  }
  return out;
}

TEST_F(FrameBookTest, FramesRepeatedOrPartingLateEndAsIfDrawnAfresh) {
  const std::vector<FrameCase> frames = {
      {"a first frame", {kClear, Picture(10, 10), Text(50, 50, "abc"), kTurned}, false},
      {"the same calls again", {kClear, Picture(10, 10), Text(50, 50, "abc"), kTurned}, true},
      {"and again", {kClear, Picture(10, 10), Text(50, 50, "abc"), kTurned}, true},
      {"parts at the second call's text", {kClear, Picture(10, 10), Text(50, 50, "abd"), kTurned}, false},
      {"fewer calls", {kClear, Picture(10, 10), Text(50, 50, "abd")}, false},
      {"more calls", {kClear, Picture(10, 10), Text(50, 50, "abd"), kTurned, kLine}, false},
      {"a picture moved by a pixel", {kClear, Picture(11, 10), Text(50, 50, "abd"), kTurned, kLine}, false},
      {"drawn over without a clear", {Text(0, 0, "Z"), Picture(380, 446)}, false},
      // Calls drawn again straight over their own pixels change nothing.
      {"drawn over again the same way", {Text(0, 0, "Z"), Picture(380, 446)}, true},
      {"and parting at the second call", {Text(0, 0, "Z"), Picture(381, 446)}, false},
      {"overlapping pictures over themselves", {Picture(10, 10), Picture(12, 11), Text(9, 9, "w")}, false},
      {"the same overlap again", {Picture(10, 10), Picture(12, 11), Text(9, 9, "w")}, true},
      // Over black; the same calls without a clear, which leave black and the calls; the clear
      // again; then calls without a clear that part, after which the framebuffer is no longer
      // black and the calls, so the same calls after a clear are drawn again.
      {"cleared first", {kClear, kLine, Text(30, 420, "q")}, false},
      {"the same without the clear", {kLine, Text(30, 420, "q")}, true},
      {"the clear again", {kClear, kLine, Text(30, 420, "q")}, true},
      {"without a clear, parting", {kLine, Text(30, 420, "r")}, false},
      {"a clear, then the same as before", {kClear, kLine, Text(30, 420, "r")}, false},
      {"two clears in a frame", {kClear, kLine, kClear, Picture(10, 10)}, false},
      // The line before the second clear was drawn: the frame is made again, though it ends the same.
      {"the same two clears", {kClear, kLine, kClear, Picture(10, 10)}, false},
      {"pixels read half way", {kClear, Picture(10, 10), kReadPixels, Text(60, 60, "x")}, false},
      {"then repeated", {kClear, Picture(10, 10), Text(60, 60, "x")}, true},
      {"an image deleted first", {kDeleteOther, kClear, Picture(10, 10), Text(60, 60, "x")}, false},
      {"nothing but a clear", {kClear}, false},
      {"nothing at all", {}, false},
  };
  std::vector<bool> repeats;
  const auto kept = Play(frames, picture_, other_, false, &repeats);

  // The same frames with every call drawn as it comes, from the same start.
  PlatformEnd();
  harness::Reset();
  ASSERT_EQ(PlatformInit(), 0);
  const int picture = LoadImage((dir_ + "\\p.png").c_str(), 0);
  const int other = LoadImage((dir_ + "\\p.png").c_str(), 0);
  const auto afresh = Play(frames, picture, other, true, nullptr);

  for (size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(repeats[i], frames[i].repeats) << frames[i].what;
    EXPECT_TRUE(kept[i] == afresh[i]) << frames[i].what;
  }
  EXPECT_EQ(NonBlack(), 0);  // the last frames: a clear, then nothing
}

// ClearScreen clears only what was drawn since the screen was last black: whatever a frame drew,
// at any edge, in any way, the next clear must leave no pixel of it.
TEST_F(FrameBookTest, ClearScreenLeavesNothingOfWhatWasDrawn) {
  const std::vector<Step> draws = {
      Picture(-3, -2),
      Picture(382, 447),
      Picture(190, 220),
      kTurned,
      [](int p, int) { DrawImageRotated(384, 0, 40.0, 0.3, p, 0, 0); },  // larger than the screen
      kLine,
      [](int, int) { DrawLine(384, 0, 0, 449, kWhite, 1); },
      Text(-4, 440, "はみ出す text"),
      Text(370, -8, "AB"),
  };
  for (size_t i = 0; i < draws.size(); ++i) {
    ClearScreen();
    draws[i](picture_, other_);
    ASSERT_GT(NonBlack(), 0) << "draw " << i;
    render::EndFrame();
    ClearScreen();
    EXPECT_EQ(NonBlack(), 0) << "after draw " << i;
  }
  // Several frames without a clear in between, then one clear.
  for (const Step& d : draws) {
    d(picture_, other_);
    render::EndFrame();
  }
  ClearScreen();
  EXPECT_EQ(NonBlack(), 0);
}

// ---- The copy into a window -----------------------------------------------------------------------

TEST(PlacementTest, LargestWholeScaleThatFitsCentred) {
  struct Case {
    int w, h, x, y, scale;
    bool covers;
  } cases[] = {
      {385, 450, 0, 0, 1, true},      {400, 460, 7, 5, 1, false},     {770, 900, 0, 0, 2, true},
      {1920, 1080, 575, 90, 2, false}, {1155, 1350, 0, 0, 3, true},    {300, 200, -42, -125, 1, true},
      {769, 2000, 192, 775, 1, false}, {3840, 2160, 1150, 180, 4, false}, {2000, 3000, 37, 375, 5, false},
  };
  for (const Case& c : cases) {
    const render::Placement p = render::PlaceInWindow(c.w, c.h);
    EXPECT_EQ(p.x, c.x) << c.w << "x" << c.h;
    EXPECT_EQ(p.y, c.y) << c.w << "x" << c.h;
    EXPECT_EQ(p.scale, c.scale) << c.w << "x" << c.h;
    EXPECT_EQ(render::CoversWindow(p, c.w, c.h), c.covers) << c.w << "x" << c.h;
  }
}

// Below once the whole frame is shown smaller, never cropped; from once on, never shrunk.
TEST(PlacementTest, AWindowSmallerThanTheFrameShowsItWholeAndSmaller) {
  struct Case {
    int w, h;
    bool shrunk;
    render::Area want;
  } cases[] = {
      {300, 300, true, {22, 0, 256, 300}},   // as tall as fits
      {300, 450, true, {0, 50, 300, 350}},   // as wide as fits
      {384, 449, true, {0, 0, 384, 448}},    // one short each way
      {385, 200, true, {107, 0, 171, 200}},  // wide enough, too low
      {1, 1, true, {0, 0, 1, 1}},
      {0, 450, true, {0, 0, 0, 0}},
      {385, 450, false, {}},
      {1920, 1080, false, {}},
  };
  for (const Case& c : cases) {
    render::Area got{-1, -1, -1, -1};
    EXPECT_EQ(render::ShrinkToWindow(c.w, c.h, &got), c.shrunk) << c.w << "x" << c.h;
    if (!c.shrunk) continue;
    EXPECT_EQ(got.x, c.want.x) << c.w << "x" << c.h;
    EXPECT_EQ(got.y, c.want.y) << c.w << "x" << c.h;
    EXPECT_EQ(got.w, c.want.w) << c.w << "x" << c.h;
    EXPECT_EQ(got.h, c.want.h) << c.w << "x" << c.h;
  }
}

class PresentTest : public FrameBookTest {
 protected:
  // A window's pixels with rows padded past its width, as systems lay them out.
  struct Window {
    int width, height, pitchWords;
    std::vector<uint32_t> pixels;
    Window(int w, int h) : width(w), height(h), pitchWords(w + 3), pixels(static_cast<size_t>(pitchWords) * h, kUntouched) {}
    render::Target target() { return {pixels.data(), pitchWords * 4, width, height}; }
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * pitchWords + x]; }
  };
  static constexpr uint32_t kUntouched = 0xDEADBEEF;

  // Every window pixel: the frame's pixel that covers it, or untouched outside the frame.
  static void ExpectShows(const Window& w, render::Placement p, const std::string& what) {
    const std::vector<uint32_t> frame = Frame();
    int wrong = 0;
    for (int y = 0; y < w.height; ++y) {
      for (int x = 0; x < w.width; ++x) {
        const int fx = x - p.x, fy = y - p.y;
        const bool inside = fx >= 0 && fy >= 0 && fx < kScreenWidth * p.scale && fy < kScreenHeight * p.scale;
        const uint32_t want = inside ? frame[static_cast<size_t>(fy / p.scale) * kScreenWidth + fx / p.scale] : kUntouched;
        wrong += w.at(x, y) != want ? 1 : 0;
      }
    }
    EXPECT_EQ(wrong, 0) << what;
  }

  // Copies what changed; the result is true exactly when some window pixel changed, and the area
  // it gives holds every one that did.
  static void ExpectCopiesOnlyInsideItsArea(Window& w, render::Placement p, const std::string& what) {
    const std::vector<uint32_t> before = w.pixels;
    render::Area area{};
    const bool copied = render::CopyChanged(w.target(), p, false, &area);
    ExpectShows(w, p, what);
    bool anyChanged = false;
    for (int y = 0; y < w.height; ++y) {
      for (int x = 0; x < w.width; ++x) {
        const size_t i = static_cast<size_t>(y) * w.pitchWords + x;
        if (w.pixels[i] == before[i]) continue;
        anyChanged = true;
        ASSERT_TRUE(copied) << what;
        ASSERT_TRUE(x >= area.x && y >= area.y && x < area.x + area.w && y < area.y + area.h)
            << what << ": pixel " << x << "," << y << " outside the area";
      }
    }
    EXPECT_EQ(copied, anyChanged) << what;
    if (copied) {
      EXPECT_GE(area.x, 0) << what;
      EXPECT_GE(area.y, 0) << what;
      EXPECT_LE(area.x + area.w, w.width) << what;
      EXPECT_LE(area.y + area.h, w.height) << what;
    }
  }
};

TEST_F(PresentTest, TheWindowGetsTheFrameScaledAndClippedAndOnlyWhatChanged) {
  const struct {
    int w, h;
  } windows[] = {{385, 450}, {400, 460}, {800, 920}, {300, 200}, {1160, 1400}};
  for (const auto& size : windows) {
    const std::string name = std::to_string(size.w) + "x" + std::to_string(size.h);
    Window w(size.w, size.h);
    const render::Placement p = render::PlaceInWindow(size.w, size.h);
    ClearScreen();
    DrawImage(150, 100, picture_, 1);
    DrawText(20, 30, "Score　120", kWhite, 0);
    render::EndFrame();
    render::Area area{};
    ASSERT_TRUE(render::CopyChanged(w.target(), p, true, &area)) << name;
    ExpectShows(w, p, name + ", all of it");

    // Nothing drawn since: nothing to copy.
    EXPECT_FALSE(render::CopyChanged(w.target(), p, false, &area)) << name;
    // Drawn again with the same pixels by other calls: compared, found the same, not copied.
    ClearScreen();
    DrawText(20, 30, "Score　120", kWhite, 0);
    DrawImage(150, 100, picture_, 1);
    render::EndFrame();
    EXPECT_FALSE(render::CopyChanged(w.target(), p, false, &area)) << name;
    ExpectShows(w, p, name + ", unchanged");

    // One change: copied, and the area given covers every window pixel that changed.
    ClearScreen();
    DrawText(20, 30, "Score　130", kWhite, 0);
    DrawImage(150, 100, picture_, 1);
    render::EndFrame();
    ExpectCopiesOnlyInsideItsArea(w, p, name + ", changed");

    // The picture leaves: what it covered is copied black.
    ClearScreen();
    DrawText(20, 30, "Score　130", kWhite, 0);
    render::EndFrame();
    ExpectCopiesOnlyInsideItsArea(w, p, name + ", picture gone");
  }
}

// A picture made aside for another window size holds all of the frame at that size, and the
// window itself still gets what changed since it was last shown.
TEST_F(PresentTest, TheFrameCopiedAsideIsWholeAndTheWindowStillGetsWhatChanged) {
  const struct {
    int w, h, asideW, asideH;
  } cases[] = {{385, 450, 1280, 1024}, {1280, 1024, 385, 450}, {800, 920, 300, 200}, {400, 460, 1160, 1400}};
  for (const auto& c : cases) {
    const std::string name = std::to_string(c.w) + "x" + std::to_string(c.h) + " aside " + std::to_string(c.asideW) +
                             "x" + std::to_string(c.asideH);
    Window w(c.w, c.h);
    const render::Placement p = render::PlaceInWindow(c.w, c.h);
    ClearScreen();
    DrawImage(150, 100, picture_, 1);
    DrawText(20, 30, "Score　120", kWhite, 0);
    render::EndFrame();
    render::Area area{};
    ASSERT_TRUE(render::CopyChanged(w.target(), p, true, &area)) << name;

    ClearScreen();
    DrawImage(150, 100, picture_, 1);
    DrawText(20, 30, "Score　130", kWhite, 0);
    render::EndFrame();
    Window aside(c.asideW, c.asideH);
    const render::Placement asideAt = render::PlaceInWindow(c.asideW, c.asideH);
    render::CopyAll(aside.target(), asideAt);
    ExpectShows(aside, asideAt, name + ", aside");
    ExpectCopiesOnlyInsideItsArea(w, p, name + ", the window after");
  }
}

}  // namespace
