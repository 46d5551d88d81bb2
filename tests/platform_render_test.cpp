// The software framebuffer: colour key, clipping, rotated drawing, lines, text cells and glyphs,
// and the image store's handles (missing files, invalid handles, shared decodes).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless/harness.h"
#include "platform/platform.h"
#include "platform/render/render.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, W = 0xFFFFFF, K = 0x000000;
constexpr uint32_t Y = 0xFFFF00, C = 0x00FFFF, M = 0xFF00FF, O = 0x804020;

// A folder under the working directory, so files can be named the way the game names them
// (relative, with backslashes).
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlatformEnd();
    harness::Reset();
    ASSERT_EQ(PlatformInit(), 0);
    ClearScreen();
    // One folder per test: CTest runs the cases in parallel, and each removes its folder after.
    dir_ = std::string("platform_render_tmp_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Writes a width x height PNG of 0xRRGGBB pixels (row by row) to dir_/name.
  void WritePng(const std::string& name, int width, int height, const std::vector<uint32_t>& pixels) {
    ASSERT_EQ(pixels.size(), static_cast<size_t>(width * height));
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < height; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < width; ++x) row[x] = pixels[y * width + x];
    }
    ASSERT_EQ(IMG_SavePNG(s, (dir_ + "/" + name).c_str()), 0);
    SDL_FreeSurface(s);
  }
  // The game's spelling of a file in dir_.
  std::string GamePath(const std::string& name) const { return dir_ + "\\" + name; }

  static uint32_t At(int x, int y) { return harness::Framebuffer()[y * kScreenWidth + x]; }
  // The screen rectangle as 0xRRGGBB pixels, row by row.
  static std::vector<uint32_t> Region(int x, int y, int w, int h) {
    std::vector<uint32_t> out;
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) out.push_back(At(x + i, y + j));
    return out;
  }
  static int CountNonBlack() {
    int n = 0;
    for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) n += harness::Framebuffer()[i] != 0;
    return n;
  }
  // Bounding box of the non-black pixels: {left, top, right, bottom} inclusive, or all -1.
  static std::vector<int> Bounds() {
    int l = kScreenWidth, t = kScreenHeight, r = -1, b = -1;
    for (int y = 0; y < kScreenHeight; ++y)
      for (int x = 0; x < kScreenWidth; ++x)
        if (At(x, y) != 0) {
          l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
        }
    if (r < 0) return {-1, -1, -1, -1};
    return {l, t, r, b};
  }
  static void Fill(uint32_t colour) {
    for (int y = 0; y < kScreenHeight; ++y) DrawLine(0, y, kScreenWidth - 1, y, static_cast<int>(colour), 1);
  }

  std::string dir_;
};

// ---- DrawImage ---------------------------------------------------------------------------------

TEST_F(RenderTest, ColourKeyLeavesOutPureBlackOnlyWhenTransparent) {
  // Near-black (1,0,0) is a colour, not the key.
  WritePng("key.png", 3, 2, {R, K, G, 0x010000, K, B});
  int img = LoadImage(GamePath("key.png").c_str(), 0);
  ASSERT_NE(img, -1);
  int w = 0, h = 0;
  ASSERT_EQ(GetImageSize(img, &w, &h), 0);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);

  Fill(W);
  ASSERT_EQ(DrawImage(10, 20, img, 1), 0);
  EXPECT_EQ(Region(10, 20, 3, 2), (std::vector<uint32_t>{R, W, G, 0x010000, W, B}));
  ASSERT_EQ(DrawImage(10, 20, img, 0), 0);
  EXPECT_EQ(Region(10, 20, 3, 2), (std::vector<uint32_t>{R, K, G, 0x010000, K, B}));
  // Nothing outside the picture moved.
  EXPECT_EQ(At(9, 20), W);
  EXPECT_EQ(At(13, 21), W);
  EXPECT_EQ(At(10, 22), W);
}

TEST_F(RenderTest, SeeThroughPngPixelsCountAsTheKey) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(s, nullptr);
  static_cast<uint32_t*>(s->pixels)[0] = 0x00FF0000;  // red, fully see-through
  static_cast<uint32_t*>(s->pixels)[1] = 0xFF00FF00;  // opaque green
  ASSERT_EQ(IMG_SavePNG(s, (dir_ + "/alpha.png").c_str()), 0);
  SDL_FreeSurface(s);
  int img = LoadImage(GamePath("alpha.png").c_str(), 0);
  ASSERT_NE(img, -1);
  Fill(W);
  DrawImage(0, 0, img, 1);
  EXPECT_EQ(Region(0, 0, 2, 1), (std::vector<uint32_t>{W, G}));
}

TEST_F(RenderTest, DrawingClipsAtEveryEdge) {
  std::vector<uint32_t> px(16);
  for (int i = 0; i < 16; ++i) px[i] = 0x0F0000u * (i + 1) + 0x000101u;  // all distinct, none black
  WritePng("four.png", 4, 4, px);
  int img = LoadImage(GamePath("four.png").c_str(), 0);
  ASSERT_NE(img, -1);

  struct Case {
    int x, y;
    int visible;  // pixels that land on screen
  };
  const Case cases[] = {
      {-2, -1, 2 * 3}, {kScreenWidth - 1, 5, 1 * 4}, {5, kScreenHeight - 3, 4 * 3},
      {kScreenWidth - 2, kScreenHeight - 2, 4}, {-4, 0, 0}, {kScreenWidth, 0, 0},
      {0, -4, 0}, {0, kScreenHeight, 0}, {-100000, 200000, 0}, {0, 0, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.x << "," << c.y);
    ClearScreen();
    EXPECT_EQ(DrawImage(c.x, c.y, img, 1), 0);
    EXPECT_EQ(CountNonBlack(), c.visible);
    // Every visible pixel is the right one of the picture.
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 4; ++i) {
        int sx = c.x + i, sy = c.y + j;
        if (sx >= 0 && sy >= 0 && sx < kScreenWidth && sy < kScreenHeight) {
          EXPECT_EQ(At(sx, sy), px[j * 4 + i]);
        }
      }
  }
}

// ---- DrawImageRotated ----------------------------------------------------------------------------

// 4 x 2, every pixel different: top row R G B W, bottom row Y C M O.
class RotatedTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    WritePng("arrow.png", 4, 2, {R, G, B, W, Y, C, M, O});
    img_ = LoadImage(GamePath("arrow.png").c_str(), 0);
    ASSERT_NE(img_, -1);
  }
  int img_ = -1;
};

TEST_F(RotatedTest, QuarterTurnsAndMirrorLandCentredOnThePoint) {
  const double kPi = 3.1415926535;
  struct Case {
    const char* name;
    double angle;
    int mirror;
    int left, top, width, height;  // where the picture lands around (100, 200)
    std::vector<uint32_t> pixels;
  };
  const Case cases[] = {
      {"upright", 0.0, 0, 98, 199, 4, 2, {R, G, B, W, Y, C, M, O}},
      {"mirrored", 0.0, 1, 98, 199, 4, 2, {W, B, G, R, O, M, C, Y}},
      // Clockwise on screen: the top row becomes the right-hand column.
      {"quarter clockwise", kPi / 2, 0, 99, 198, 2, 4, {Y, R, C, G, M, B, O, W}},
      {"quarter as the game writes it", 90 * 0.017453292, 0, 99, 198, 2, 4, {Y, R, C, G, M, B, O, W}},
      {"half turn", kPi, 0, 98, 199, 4, 2, {O, M, C, Y, W, B, G, R}},
      {"three quarters", 270 * kPi / 180, 0, 99, 198, 2, 4, {W, O, B, M, G, C, R, Y}},
      {"full turn", 2 * kPi, 0, 98, 199, 4, 2, {R, G, B, W, Y, C, M, O}},
      // Mirrored first, then turned.
      {"mirrored quarter", kPi / 2, 1, 99, 198, 2, 4, {O, W, M, B, C, G, Y, R}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearScreen();
    ASSERT_EQ(DrawImageRotated(100, 200, 1.0, c.angle, img_, 1, c.mirror), 0);
    EXPECT_EQ(Bounds(), (std::vector<int>{c.left, c.top, c.left + c.width - 1, c.top + c.height - 1}));
    EXPECT_EQ(Region(c.left, c.top, c.width, c.height), c.pixels);
  }
}

TEST_F(RotatedTest, UprightMatchesThePlainDrawAtHalfTheSizeUpAndLeft) {
  // Odd sides too: 5 x 3.
  std::vector<uint32_t> px(15);
  for (int i = 0; i < 15; ++i) px[i] = 0x0F0F0Fu * (i + 1);
  WritePng("odd.png", 5, 3, px);
  int odd = LoadImage(GamePath("odd.png").c_str(), 0);
  ASSERT_NE(odd, -1);
  for (int image : {img_, odd}) {
    int w = 0, h = 0;
    GetImageSize(image, &w, &h);
    ClearScreen();
    DrawImage(50 - w / 2, 60 - h / 2, image, 1);
    std::vector<uint32_t> plain(harness::Framebuffer(), harness::Framebuffer() + kScreenWidth * kScreenHeight);
    ClearScreen();
    DrawImageRotated(50, 60, 1.0, 0.0, image, 1, 0);
    std::vector<uint32_t> turned(harness::Framebuffer(), harness::Framebuffer() + kScreenWidth * kScreenHeight);
    EXPECT_TRUE(plain == turned) << "image " << w << "x" << h;
  }
  // A half turn of an odd-sided picture stays on the same pixels.
  ClearScreen();
  DrawImageRotated(50, 60, 1.0, 3.1415926535, odd, 1, 0);
  EXPECT_EQ(Bounds(), (std::vector<int>{48, 59, 52, 61}));
  EXPECT_EQ(At(48, 59), px[14]);
  EXPECT_EQ(At(52, 61), px[0]);
}

TEST_F(RotatedTest, ScaleEnlargesAroundTheCentre) {
  ASSERT_EQ(DrawImageRotated(100, 200, 2.0, 0.0, img_, 1, 0), 0);
  EXPECT_EQ(Bounds(), (std::vector<int>{96, 198, 103, 201}));
  EXPECT_EQ(Region(96, 198, 3, 1), (std::vector<uint32_t>{R, R, G}));
  EXPECT_EQ(At(103, 201), O);
}

TEST_F(RotatedTest, AHugeScaleFillsTheScreenWithoutACopy) {
  // 4 x 2 at scale 100: 400 x 200 around (100, 200), so x -100..299 and y 100..299.
  ASSERT_EQ(DrawImageRotated(100, 200, 100.0, 0.0, img_, 1, 0), 0);
  EXPECT_EQ(Bounds(), (std::vector<int>{0, 100, 299, 299}));
  EXPECT_EQ(At(0, 100), G);
  EXPECT_EQ(At(100, 200), M);
  EXPECT_EQ(At(299, 299), O);
  // Mirrored (W B G R over O M C Y), then a quarter turn: 600 x 1200 around the screen's middle,
  // the bottom row on the left; the screen shows the middle two columns.
  ClearScreen();
  ASSERT_EQ(DrawImageRotated(192, 225, 300.0, 3.1415926535 / 2, img_, 1, 1), 0);
  EXPECT_EQ(At(0, 0), M);
  EXPECT_EQ(At(384, 0), B);
  EXPECT_EQ(At(0, 449), C);
  EXPECT_EQ(At(384, 449), G);
  EXPECT_EQ(CountNonBlack(), kScreenWidth * kScreenHeight);
  // Nonsense sizes and angles draw nothing.
  ClearScreen();
  for (double scale : {0.0, -1.0, 1e9, std::nan("")}) EXPECT_EQ(DrawImageRotated(100, 100, scale, 0.0, img_, 1, 0), -1);
  EXPECT_EQ(DrawImageRotated(100, 100, 1.0, std::nan(""), img_, 1, 0), -1);
  EXPECT_EQ(DrawImageRotated(100, 100, 1.0, 1e300, img_, 1, 0), -1);
  EXPECT_EQ(CountNonBlack(), 0);
}

TEST_F(RotatedTest, ColourKeyClippingAndRepeatsAgree) {
  WritePng("holed.png", 3, 3, {R, R, R, R, K, R, R, R, R});
  int holed = LoadImage(GamePath("holed.png").c_str(), 0);
  ASSERT_NE(holed, -1);
  Fill(W);
  DrawImageRotated(20, 20, 1.0, 0.0, holed, 1, 0);
  EXPECT_EQ(At(20, 20), W);  // the black middle is left out
  DrawImageRotated(20, 20, 1.0, 0.0, holed, 0, 0);
  EXPECT_EQ(At(20, 20), K);
  EXPECT_EQ(At(22, 20), W);  // outside the picture nothing is drawn, key or not

  // Bullets: many draws of the same few angles, partly off screen, give the same pixels each time.
  std::vector<uint32_t> passes[2];
  for (auto& pass : passes) {
    ClearScreen();
    for (int i = 0; i < 2000; ++i) {
      double angle = (i % 360) * 0.017453292;
      DrawImageRotated((i * 37) % 420 - 20, (i * 53) % 490 - 20, 1.0, angle, img_, 1, i & 1);
    }
    pass.assign(harness::Framebuffer(), harness::Framebuffer() + kScreenWidth * kScreenHeight);
  }
  EXPECT_TRUE(passes[0] == passes[1]);
  EXPECT_GT(CountNonBlack(), 2000);
  // Any angle keeps the picture's pixel count within a pixel or two per side of its area.
  for (int deg = 0; deg < 360; deg += 7) {
    ClearScreen();
    DrawImageRotated(100, 100, 1.0, deg * 0.017453292, holed, 0, 0);
    int n = CountNonBlack();  // the black middle counts as black here
    EXPECT_GE(n, 5) << deg;
    EXPECT_LE(n, 12) << deg;
  }
}

// ---- Lines -------------------------------------------------------------------------------------

TEST_F(RenderTest, LinesReachBothEndsAndThicknessWidens) {
  DrawLine(10, 10, 20, 15, static_cast<int>(G), 1);
  EXPECT_EQ(At(10, 10), G);
  EXPECT_EQ(At(20, 15), G);
  EXPECT_EQ(CountNonBlack(), 11);  // one pixel per column along the longer axis

  ClearScreen();
  DrawLine(100, 50, 100, 80, MakeColor(255, 0, 0), 5);
  EXPECT_EQ(Bounds(), (std::vector<int>{98, 48, 102, 82}));
  EXPECT_EQ(At(98, 65), R);
  EXPECT_EQ(At(102, 65), R);

  // Off screen and absurd coordinates draw nothing and do not hang.
  ClearScreen();
  DrawLine(-50, -50, -10, -10, static_cast<int>(W), 3);
  DrawLine(500, 10, 900, 10, static_cast<int>(W), 1);
  DrawLine(-2000000000, 0, 2000000000, 0, static_cast<int>(W), 1);
  EXPECT_EQ(CountNonBlack(), 0);
}

// ---- Text --------------------------------------------------------------------------------------

// Strings the game draws, full-width spaces, symbols and half-width katakana among them, with the
// length of each in Shift-JIS (code page 932) bytes, as the original byte strings had it.
struct GameString {
  const char* text;
  int shiftJisBytes;
};
const GameString kGameStrings[] = {
    {"Zキーを押してください", 21},
    {"Score　%d ", 10},
    {"エネルギー　%d ", 15},
    {"コンテニューする？Ｙ・Ｎキー", 28},
    {"HI-Score更新！", 14},
    {"もるて子「危なかったですー＞＜」", 32},
    {"　　　　　混ざってます～」", 26},
    {"もるて子「いやいやーそれほどでも＾＾」", 38},
    {"もるて子「１匹倒すと全部リンクするようで", 40},
    {"　　　　　　　　　　　　　　　　　　　▼", 40},
    {"          クター？？」", 22},
    {"読み込みえらー", 14},
    {"演奏出来ません", 14},
    {"ｱｲｳｴｵ ﾓﾙﾃ", 9},
    {"Ver 1.02", 8},
};

TEST_F(RenderTest, TextWidthIsTheShiftJisByteCountInHalfCells) {
  for (const GameString& g : kGameStrings) {
    EXPECT_EQ(render::TextWidth(g.text), g.shiftJisBytes * 8) << g.text;
  }
  // Drawn text stays inside its cells: 16 px high, as wide as TextWidth.
  for (const char* s : {"Zキーを押してください", "ｱｲｳ#Ｚ", "WWWWW", "■■"}) {
    ClearScreen();
    DrawText(40, 100, s, MakeColor(255, 255, 255), 0);
    std::vector<int> b = Bounds();
    EXPECT_GE(b[0], 40) << s;
    EXPECT_LT(b[2], 40 + render::TextWidth(s)) << s;
    EXPECT_GE(b[1], 100) << s;
    EXPECT_LT(b[3], 116) << s;
    EXPECT_GT(b[2], 40 + render::TextWidth(s) - 9) << s;  // and reaches its last cell
  }
}

TEST_F(RenderTest, EveryCharacterOfTheGameStringsHasAGlyph) {
  for (const GameString& g : kGameStrings) {
    const char* s = g.text;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s);
    while (*p) {
      const unsigned char* start = p;
      int len = *p < 0x80 ? 1 : *p < 0xE0 ? 2 : *p < 0xF0 ? 3 : 4;
      p += len;
      std::string ch(reinterpret_cast<const char*>(start), len);
      if (ch == " " || ch == "　") continue;
      ClearScreen();
      DrawText(0, 0, ch.c_str(), MakeColor(255, 255, 255), 0);
      EXPECT_GT(CountNonBlack(), 0) << "no glyph for " << ch << " in " << s;
    }
  }
  // Text is drawn in the colour given, crisp: no other colour appears.
  ClearScreen();
  DrawText(0, 0, "もるて吉", MakeColor(255, 255, 255), 0);
  for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) {
    uint32_t p = harness::Framebuffer()[i];
    ASSERT_TRUE(p == 0 || p == W);
  }
}

TEST_F(RenderTest, TextClipsAndFormatsAndSurvivesBadBytes) {
  // Past every edge: no crash, nothing outside the screen written (checked by the sanitizers).
  DrawText(-12, -7, "もるてもるて２", static_cast<int>(W), 0);
  DrawText(380, 445, "もるてもるて２", static_cast<int>(W), 0);
  DrawText(100000, -100000, "x", static_cast<int>(W), 0);
  EXPECT_GT(CountNonBlack(), 0);
  // Malformed UTF-8 takes cells but does not stop the line.
  EXPECT_EQ(render::TextWidth("\xff\xfe" "A"), 16 + 16 + 8);
  EXPECT_EQ(render::TextWidth("\xe3\x81"), 16);

  ClearScreen();
  harness::ClearRecords();
  DrawTextFormat(16, 32, static_cast<int>(W), "Score　%d ", 12345);
  ASSERT_EQ(harness::FrameDraws().size(), 1u);
  EXPECT_EQ(harness::FrameDraws()[0].text, "Score　12345 ");
  std::vector<int> b = Bounds();
  EXPECT_EQ(b[0], 16 + 1);  // 'S' in Unifont starts one pixel into its cell
  EXPECT_LT(b[2], 16 + render::TextWidth("Score　12345 "));
  // Longer than the format buffer: cut, not overrun.
  std::string longText(3000, 'a');
  EXPECT_EQ(DrawTextFormat(0, 200, static_cast<int>(W), "%s", longText.c_str()), 0);
}

// ---- Handles -----------------------------------------------------------------------------------

TEST_F(RenderTest, MissingOrCorruptFilesGiveMinusOneAndBadHandlesAreHarmless) {
  EXPECT_EQ(LoadImage(GamePath("nothing-here.png").c_str(), 0), -1);
  EXPECT_EQ(LoadImage("", 0), -1);
  EXPECT_EQ(LoadImage(nullptr, 0), -1);
  std::FILE* f = std::fopen((dir_ + "/corrupt.png").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("\x89PNG\r\n\x1a\n not really a picture", f);
  std::fclose(f);
  EXPECT_EQ(LoadImage(GamePath("corrupt.png").c_str(), 0), -1);

  WritePng("real.png", 2, 2, {R, R, R, R});
  int real = LoadImage(GamePath("real.png").c_str(), 0);
  ASSERT_NE(real, -1);
  ASSERT_EQ(DeleteImage(real, 0), 0);

  Fill(W);
  int w = 7, h = 7;
  for (int bad : {-1, real, 0, 123456, -2}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(DrawImage(0, 0, bad, 1), -1);
    EXPECT_EQ(DrawImageRotated(10, 10, 1.0, 0.5, bad, 1, 1), -1);
    EXPECT_EQ(GetImageSize(bad, &w, &h), -1);
    EXPECT_EQ(DeleteImage(bad, 0), -1);
  }
  EXPECT_EQ(w, 7);
  EXPECT_EQ(h, 7);
  EXPECT_EQ(CountNonBlack(), kScreenWidth * kScreenHeight);  // still all white
  EXPECT_EQ(Bounds(), (std::vector<int>{0, 0, kScreenWidth - 1, kScreenHeight - 1}));
}

TEST_F(RenderTest, GamePathsAndSharedPicturesAcrossAReload) {
  WritePng("ship.png", 2, 1, {G, B});
  // The stages write some paths with a leading ".\".
  std::string dotted = ".\\" + GamePath("ship.png");
  int a = LoadImage(GamePath("ship.png").c_str(), 0);
  int b = LoadImage(dotted.c_str(), 0);
  ASSERT_NE(a, -1);
  ASSERT_NE(b, -1);
  EXPECT_NE(a, b);
  EXPECT_EQ(harness::ImagePath(b), dotted);  // recorded as the game wrote it

  // A retry loads the new handle before freeing the old one; the new one keeps working.
  ASSERT_EQ(DeleteImage(a, 0), 0);
  EXPECT_EQ(DrawImage(0, 0, a, 1), -1);
  ASSERT_EQ(DrawImage(0, 0, b, 1), 0);
  EXPECT_EQ(Region(0, 0, 2, 1), (std::vector<uint32_t>{G, B}));

  // Once the last handle is gone the file is read afresh.
  ASSERT_EQ(DeleteImage(b, 0), 0);
  WritePng("ship.png", 2, 1, {R, R});
  int c = LoadImage(GamePath("ship.png").c_str(), 0);
  ASSERT_NE(c, -1);
  DrawImage(0, 0, c, 1);
  EXPECT_EQ(Region(0, 0, 2, 1), (std::vector<uint32_t>{R, R}));
}

TEST_F(RenderTest, WithPixelsOffDrawsKeepTheirResultsAndRecordsButNotTheirPixels) {
  WritePng("p.png", 2, 2, {R, R, R, R});
  int img = LoadImage(GamePath("p.png").c_str(), 0);
  ASSERT_NE(img, -1);
  harness::SetDrawPixels(false);
  harness::ClearRecords();
  EXPECT_EQ(DrawImage(5, 5, img, 1), 0);
  EXPECT_EQ(DrawImage(5, 5, -1, 1), -1);
  EXPECT_EQ(DrawImageRotated(50, 50, 1.0, 1.0, img, 1, 0), 0);
  EXPECT_EQ(DrawImageRotated(50, 50, 1.0, 1.0, -1, 1, 0), -1);
  EXPECT_EQ(DrawLine(0, 0, 100, 100, static_cast<int>(W), 3), 0);
  EXPECT_EQ(DrawText(0, 0, "もるて", static_cast<int>(W), 0), 0);
  EXPECT_EQ(harness::FrameDraws().size(), 6u);
  EXPECT_EQ(CountNonBlack(), 0);
  harness::SetDrawPixels(true);
  DrawImage(5, 5, img, 1);
  EXPECT_EQ(CountNonBlack(), 4);
  harness::SetDrawPixels(false);
  harness::Reset();  // back on
  DrawImage(10, 10, img, 1);
  EXPECT_EQ(CountNonBlack(), 8);
}

TEST_F(RenderTest, AScreenshotLoadsBackAsTheSamePixels) {
  DrawText(10, 10, "もるてもるて２", MakeColor(255, 255, 255), 0);
  DrawLine(0, 449, 384, 0, MakeColor(12, 200, 99), 3);
  DrawLine(0, 0, 384, 0, MakeColor(1, 2, 3), 1);
  std::vector<uint32_t> before(harness::Framebuffer(), harness::Framebuffer() + kScreenWidth * kScreenHeight);
  ASSERT_TRUE(harness::SaveFramebufferPng(dir_ + "/shot.png"));
  // Another reader sees the same colours: an 8-bit RGB picture, red first.
  SDL_Surface* theirs = IMG_Load((dir_ + "/shot.png").c_str());
  ASSERT_NE(theirs, nullptr) << IMG_GetError();
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(theirs, SDL_PIXELFORMAT_RGB888, 0);
  SDL_FreeSurface(theirs);
  ASSERT_NE(rgb, nullptr);
  EXPECT_EQ(static_cast<const uint32_t*>(rgb->pixels)[5], 0x010203u);  // the line along the top
  SDL_FreeSurface(rgb);
  ClearScreen();
  int img = LoadImage(GamePath("shot.png").c_str(), 0);
  ASSERT_NE(img, -1);
  DrawImage(0, 0, img, 0);
  std::vector<uint32_t> after(harness::Framebuffer(), harness::Framebuffer() + kScreenWidth * kScreenHeight);
  EXPECT_TRUE(before == after);
  EXPECT_FALSE(harness::SaveFramebufferPng(dir_ + "/no/such/folder/shot.png"));
}

// The window's picture while the game waits in the background is made beside the framebuffer:
// the frame dimmed to three eighths, "PAUSE" in white double-size letters in the middle.
TEST_F(RenderTest, PausePictureDimsACopyAndLeavesTheFramebufferAlone) {
  Fill(W);
  DrawLine(0, 0, 384, 0, MakeColor(0x80, 0x40, 0x10), 1);
  std::vector<uint32_t> before(harness::Framebuffer(), harness::Framebuffer() + kScreenWidth * kScreenHeight);
  std::vector<uint32_t> pause(before.size(), 0xDEADBEEF);
  render::MakePausePicture(pause.data());
  EXPECT_TRUE(before == std::vector<uint32_t>(harness::Framebuffer(), harness::Framebuffer() + before.size()));

  const uint32_t dimWhite = 0x5E5E5E, dimTop = 0x301806;
  EXPECT_EQ(pause[0], dimTop);
  // "PAUSE": 5 half-width cells at twice the size, 80 x 32, centred; nothing white elsewhere.
  int l = kScreenWidth, t = kScreenHeight, r = -1, b = -1, whites = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const uint32_t p = pause[static_cast<size_t>(y) * kScreenWidth + x];
      if (p == 0xFFFFFF) {
        ++whites;
        l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
      } else if (y > 0) {
        ASSERT_EQ(p, dimWhite) << x << "," << y;
      }
    }
  }
  EXPECT_GT(whites, 200);
  EXPECT_GE(l, 152);
  EXPECT_LE(r, 152 + 80 - 1);
  EXPECT_GE(t, 209);
  EXPECT_LE(b, 209 + 32 - 1);
  EXPECT_GT(r - l, 60);  // the whole word, not one letter
}

TEST_F(RenderTest, PlatformEndFreesEveryPicture) {
  WritePng("p.png", 1, 1, {R});
  int img = LoadImage(GamePath("p.png").c_str(), 0);
  ASSERT_NE(img, -1);
  PlatformEnd();
  ASSERT_EQ(PlatformInit(), 0);
  EXPECT_EQ(DrawImage(0, 0, img, 1), -1);
  EXPECT_EQ(CountNonBlack(), 0);
}

}  // namespace
