// The built pictures and sounds: every file the game loads is there, loads through the game's own
// loaders at the size its drawing code expects, follows the black-is-transparent rule, and the
// builder gives the same bytes when run again.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#ifdef MM2_HAVE_ASSETS

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/lzs.h"
#include "common/picture_list.h"
#include "platform/headless/harness.h"
#include "platform/platform.h"
#include "support/game_fixture.h"

namespace fs = std::filesystem;

namespace {

// Every picture the game loads, with the size range its drawing positions and hit boxes allow.
const std::vector<assets::PictureRow>& Pictures() {
  static const std::vector<assets::PictureRow> pictures = [] {
    std::vector<assets::PictureRow> list;
    EXPECT_TRUE(assets::ReadPictureList(std::string(MM2_SOURCE_DIR) + "/assets/pictures.txt", &list));
    EXPECT_FALSE(list.empty());
    return list;
  }();
  return pictures;
}

const char* const kSounds[] = {"teki.wav",    "do-n.wav",     "bomb03.mp3",  "start01.mp3", "ren_coin.mp3",
                               "hakugin.mp3", "d.mp3",        "seisai.mp3",  "overdrive.mp3",
                               "icerain.mp3", "satui.mp3",    "eve2008.mp3"};

std::string GamePath(const std::string& folder, const std::string& file) { return folder + "\\" + file; }

std::vector<uint8_t> ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int Luma(uint32_t c) { return (((c >> 16) & 255) * 3 + ((c >> 8) & 255) * 6 + (c & 255)) / 10; }

// The picture as the game sees it: drawn with black keyed out over a cleared screen, read back.
struct Drawn {
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  uint32_t At(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

class BuiltAssets : public GameTest {
 protected:
  Drawn Draw(const std::string& name) {
    Drawn d;
    const int handle = LoadImage(GamePath("DATA", name + ".png").c_str(), 0);
    EXPECT_GE(handle, 0) << name;
    if (handle < 0) return d;
    GetImageSize(handle, &d.w, &d.h);
    ClearScreen();
    DrawImage(0, 0, handle, 1);
    const uint32_t* fb = harness::Framebuffer();
    for (int y = 0; y < d.h; ++y)
      for (int x = 0; x < d.w; ++x) d.px.push_back(fb[y * kScreenWidth + x] & 0xFFFFFF);
    return d;
  }
};

TEST_F(BuiltAssets, EveryPictureLoadsAtItsSize) {
  for (const assets::PictureRow& p : Pictures()) {
    SCOPED_TRACE(p.name);
    const int handle = LoadImage(GamePath("DATA", p.name + ".png").c_str(), 0);
    ASSERT_GE(handle, 0);
    int w = 0, h = 0;
    GetImageSize(handle, &w, &h);
    EXPECT_GE(w, p.minWidth);
    EXPECT_LE(w, p.maxWidth);
    EXPECT_GE(h, p.minHeight);
    EXPECT_LE(h, p.maxHeight);
  }
}

TEST_F(BuiltAssets, TransparencyIsPureBlackAndNothingIsNearBlack) {
  for (const assets::PictureRow& p : Pictures()) {
    SCOPED_TRACE(p.name);
    const Drawn d = Draw(p.name);
    int nearBlack = 0, drawn = 0;
    for (uint32_t c : d.px) {
      const int sum = ((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255);
      if (sum > 0) ++drawn;
      if (sum > 0 && sum <= 12) ++nearBlack;
    }
    EXPECT_EQ(nearBlack, 0);
    EXPECT_GT(drawn, 0);
  }
}

TEST_F(BuiltAssets, SpritesFillTheirHitBoxes) {
  for (const char* name : {"jiki", "teki00-1", "teki04", "iwa03", "suraimu01", "teki01-1", "teki03-1", "iwa02",
                           "teki02-01-01", "teki02-02-01", "kin01", "iwa01", "teki05", "bosu02", "bosu05"}) {
    SCOPED_TRACE(name);
    const Drawn d = Draw(name);
    int x0 = d.w, x1 = -1, y0 = d.h, y1 = -1;
    for (int y = 0; y < d.h; ++y)
      for (int x = 0; x < d.w; ++x)
        if (d.At(x, y) != 0) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    EXPECT_GE(std::max(x1 - x0 + 1, y1 - y0 + 1), d.w * 8 / 10);
  }
}

TEST_F(BuiltAssets, AnimationFramesDifferVisibly) {
  const std::pair<const char*, const char*> pairs[] = {
      {"teki01-1", "teki01-2"}, {"teki03-1", "teki03-2"}, {"teki02-02-01", "teki02-02-02"}, {"kin01", "kin02"}};
  for (const auto& [a, b] : pairs) {
    SCOPED_TRACE(a);
    const Drawn da = Draw(a), db = Draw(b);
    ASSERT_EQ(da.px.size(), db.px.size());
    int differ = 0;
    for (size_t i = 0; i < da.px.size(); ++i) differ += da.px[i] != db.px[i];
    EXPECT_GE(differ, 40);
  }
}

TEST_F(BuiltAssets, StarsGrowBrighterWithTheirSize) {
  int last = 0;
  for (const char* name : {"hosi1", "hosi2", "hosi3"}) {
    const Drawn d = Draw(name);
    int brightest = 0;
    for (uint32_t c : d.px) brightest = std::max(brightest, Luma(c));
    EXPECT_GT(brightest, last) << name;
    last = brightest;
  }
}

// White text must stay readable where the game writes it over the full-window pictures.
TEST_F(BuiltAssets, TextPlacesStayDark) {
  struct Area {
    const char* picture;
    int x0, y0, x1, y1;  // in the picture's own coordinates
  };
  const Area areas[] = {
      {"taitle", 0, 0, 150, 16},      // "Hi_Score %d" at (0, 0)
      {"taitle", 103, 175, 263, 191},  // the prompt at (103, 175)
      {"taitle", 299, 434, 385, 450},  // "Ver 1.02" at (299, 434)
      {"waku3", 17, 32, 360, 96},      // dialogue lines at x 17, y 338..386 (box drawn at y 306)
  };
  for (const Area& a : areas) {
    SCOPED_TRACE(std::string(a.picture) + " at " + std::to_string(a.x0) + "," + std::to_string(a.y0));
    const Drawn d = Draw(a.picture);
    int brightest = 0;
    for (int y = a.y0; y < a.y1; ++y)
      for (int x = a.x0; x < a.x1; ++x) brightest = std::max(brightest, Luma(d.At(x, y)));
    EXPECT_LT(brightest, 80);
  }
}

TEST_F(BuiltAssets, CockpitLeavesTheWindowOpen) {
  const Drawn d = Draw("roketto");
  int open = 0;
  for (int y = 40; y < 280; ++y)
    for (int x = 40; x < 345; ++x) open += d.At(x, y) == 0;
  EXPECT_EQ(open, (280 - 40) * (345 - 40));
}

// The desktop icon is the ship at twice its size, pixel for pixel, see-through where the game
// leaves the ship's picture out.
TEST_F(BuiltAssets, TheIconIsTheShipDoubledAndSeeThroughAroundIt) {
  const Drawn ship = Draw("jiki");
  SDL_Surface* loaded = IMG_Load("morutemorute2.png");
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* icon = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(icon, nullptr);
  ASSERT_EQ(icon->w, ship.w * 2);
  ASSERT_EQ(icon->h, ship.h * 2);
  int seeThrough = 0;
  for (int y = 0; y < icon->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(icon->pixels) + y * icon->pitch);
    for (int x = 0; x < icon->w; ++x) {
      const uint32_t want = ship.At(x / 2, y / 2);
      ASSERT_EQ(row[x], want == 0 ? 0u : 0xFF000000u | want) << x << "," << y;
      seeThrough += want == 0 ? 1 : 0;
    }
  }
  EXPECT_GT(seeThrough, icon->w * icon->h / 4);  // the corners at least
  SDL_FreeSurface(icon);
}

TEST_F(BuiltAssets, EverySoundLoads) {
  for (const char* name : kSounds) EXPECT_GE(LoadSound(GamePath("MUSIC", name).c_str(), 3, -1), 0) << name;
  std::FILE* packed = OpenGameFile("MUSIC\\pimmo-fly.lzs");
  ASSERT_NE(packed, nullptr);
  EXPECT_GE(LoadCompressedSound(packed), 0);
}

TEST(BuiltSounds, LengthsSuitTheirUse) {
  // Effects are short; music loops of 45 to 90 s. The MP3s are constant bit rate, so their size
  // gives their length; the WAVs say theirs in the header.
  auto seconds = [](const char* name, double kbps) {
    const auto bytes = ReadBytes(fs::path("MUSIC") / name);
    if (bytes.size() < 44) return -1.0;
    if (kbps == 0) {
      const uint32_t rate = bytes[28] | bytes[29] << 8 | bytes[30] << 16 | static_cast<uint32_t>(bytes[31]) << 24;
      return (bytes.size() - 44) / static_cast<double>(rate);
    }
    return bytes.size() * 8.0 / (kbps * 1000.0);
  };
  EXPECT_LT(seconds("teki.wav", 0), 0.5);
  EXPECT_LT(seconds("do-n.wav", 0), 0.5);
  EXPECT_LT(seconds("bomb03.mp3", 96), 0.5);
  EXPECT_LT(seconds("ren_coin.mp3", 96), 0.5);
  EXPECT_LT(seconds("start01.mp3", 96), 1.5);
  for (const char* track : {"hakugin.mp3", "d.mp3", "seisai.mp3", "overdrive.mp3", "icerain.mp3", "satui.mp3",
                            "eve2008.mp3"}) {
    EXPECT_GE(seconds(track, 160), 45.0) << track;
    EXPECT_LE(seconds(track, 160), 90.5) << track;
  }
}

TEST(BuiltSounds, TitleMusicUnpacksToTheEncodedTrack) {
  const auto packed = ReadBytes("MUSIC/pimmo-fly.lzs");
  ASSERT_GE(packed.size(), kLzsHeaderSize);
  std::vector<uint8_t> image(ReadLzsHeader(packed.data()).unpackedSize);
  ASSERT_EQ(UnpackCompressedData(packed.data(), packed.size(), image.data(), image.size()),
            static_cast<long long>(image.size()));
  EXPECT_EQ(image, ReadBytes("asset-work/pimmo-fly.mp3"));
  EXPECT_GE(image.size() * 8.0 / 160000.0, 45.0);  // a full loop, not a stub
}

// Runs a builder tool again into a scratch folder; equal inputs must give equal bytes.
class BuilderDeterminism : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per test: CTest may run the tests of this fixture side by side.
    scratch_ = fs::path(MM2_BUILD_DIR) /
               ("asset-test-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(scratch_);
    fs::create_directories(scratch_);
  }
  void TearDown() override { fs::remove_all(scratch_); }
  static int Run(const std::string& command) { return std::system(command.c_str()); }
  static std::string Tool(const char* name) { return std::string(MM2_BUILD_DIR) + "/asset-tools/" + name; }
  static std::string Source(const char* rel) { return std::string(MM2_SOURCE_DIR) + "/assets/" + rel; }
  fs::path scratch_;
};

TEST_F(BuilderDeterminism, PicturesComeOutByteForByteTheSame) {
  ASSERT_EQ(Run(Tool("mm2_pictures") + " " + MM2_SOURCE_DIR + "/assets " + MM2_UNIFONT_HEX + " " +
                (scratch_ / "DATA").string() + " " + (scratch_ / "sheet.png").string() + " " +
                (scratch_ / "icon.png").string()),
            0);
  EXPECT_EQ(ReadBytes(scratch_ / "icon.png"), ReadBytes("morutemorute2.png"));
  int compared = 0;
  for (const auto& entry : fs::directory_iterator(scratch_ / "DATA")) {
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_EQ(ReadBytes(entry.path()), ReadBytes(fs::path("DATA") / entry.path().filename()));
    ++compared;
  }
  EXPECT_EQ(compared, static_cast<int>(Pictures().size()));
}

TEST_F(BuilderDeterminism, SoundsComeOutByteForByteTheSame) {
  ASSERT_EQ(Run(Tool("mm2_sfx") + " " + Source("sfx/teki.txt") + " " + (scratch_ / "teki.wav").string()), 0);
  EXPECT_EQ(ReadBytes(scratch_ / "teki.wav"), ReadBytes("MUSIC/teki.wav"));
  ASSERT_EQ(Run(Tool("mm2_music") + " " + Source("music/pimmo-fly.mml") + " " + MM2_SOUNDFONT + " " +
                (scratch_ / "title.wav").string() + " 2>/dev/null"),
            0);
  EXPECT_EQ(ReadBytes(scratch_ / "title.wav"), ReadBytes("asset-work/pimmo-fly.wav"));
}

}  // namespace

#endif  // MM2_HAVE_ASSETS
