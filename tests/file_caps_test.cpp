// What a load reads and decodes is capped: a file's size, a picture's declared size, a sound's
// decoded length, the packed title music's sizes; and where game files are looked for. Each cap
// is tried at its limit (loads) and one step past it (refused, handle -1).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "audio/lzs.h"
#include "platform/common/game_files.h"
#include "platform/common/sound_probe.h"
#include "platform/render/render.h"
#include "support/bad_files.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;

using bad_files::ReadBytes;
using bad_files::WriteBytes;

int LoadFromMemory(const std::vector<uint8_t>& bytes) {
  return LoadSoundFromMemory(bytes.data(), static_cast<int>(bytes.size()), -1);
}

class FileCapsTest : public InOwnFolder {
 protected:
  FileCapsTest() : InOwnFolder("file_caps_tmp") {}
};

TEST_F(FileCapsTest, AWholeFileIsReadUpToItsCapAndNotAByteMore) {
  WriteBytes("DATA/f.bin", std::vector<uint8_t>(100, 7));
  std::vector<uint8_t> out;
  EXPECT_TRUE(game_files::ReadCapped("DATA/f.bin", 100, out));
  EXPECT_EQ(out, std::vector<uint8_t>(100, 7));
  EXPECT_FALSE(game_files::ReadCapped("DATA/f.bin", 99, out));
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(game_files::ReadCapped("DATA/none.bin", 100, out));
}

// The working directory first; without DATA and MUSIC there, the executable's folder (which for
// the test program, in tests/, holds neither); reads then resolve in the folder found.
TEST_F(FileCapsTest, GameFilesAreLookedForHereThenBesideTheProgram) {
  std::string whereLooked;
  EXPECT_TRUE(game_files::FindGameFolder(&whereLooked));
  EXPECT_EQ(game_files::GameFolder(), "");

  fs::remove_all("DATA");
  fs::remove_all("MUSIC");
  EXPECT_FALSE(game_files::FindGameFolder(&whereLooked));
  EXPECT_NE(whereLooked.find("(" + fs::current_path().u8string() + ")"), std::string::npos) << whereLooked;
  char* base = SDL_GetBasePath();
  ASSERT_NE(base, nullptr);
  EXPECT_NE(whereLooked.find(base), std::string::npos) << whereLooked;
  SDL_free(base);

  // A folder found elsewhere serves the game's relative paths.
  EXPECT_EQ(LoadImage("DATA\\jiki.png", 0), -1);
  game_files::SetGameFolder(MM2_BUILD_DIR);
  EXPECT_NE(LoadImage("DATA\\jiki.png", 0), -1);
}

// Real pictures at the largest side allowed load; one pixel more, or a header that declares far
// more than its data holds, is refused before decoding.
TEST_F(FileCapsTest, PicturesLargerThanTheCapAreRefusedFromTheirHeader) {
  constexpr uint32_t kSide = render::kMostPictureSide;
  struct Case {
    const char* what;
    uint32_t width, height;
    bool declaredOnly;  // only the header says so; the rows are missing
    bool loads;
  };
  const Case cases[] = {
      {"widest", kSide, 1, false, true},
      {"one pixel too wide", kSide + 1, 1, false, false},
      {"tallest", 1, kSide, false, true},
      {"one pixel too tall", 1, kSide + 1, false, false},
      {"header declaring 30000 x 30000", 30000, 30000, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.declaredOnly) {
      WriteBytes("DATA/p.png", bad_files::PngDeclaring(c.width, c.height));
    } else {
      WriteBytes("DATA/p.png", bad_files::BlackPng(c.width, c.height, false));
    }
    const int image = LoadImage("DATA\\p.png", 0);
    int w = 0, h = 0;
    ASSERT_EQ(GetImageSize(image, &w, &h), c.loads ? 0 : -1);
    if (c.loads) {
      EXPECT_EQ(std::vector<int>({w, h}), std::vector<int>({int(c.width), int(c.height)}));
    }
    DeleteImage(image, 0);
  }
}

// The bound on a sound's decoded length covers what the mixer really makes of every sound the
// game ships (decoded whole by SDL_mixer itself, as the store decodes an effect), and is close to
// it, so the cap refuses long sounds and not the game's own.
TEST_F(FileCapsTest, DecodedLengthBoundCoversEveryShippedSoundClosely) {
  const fs::path music = fs::path(MM2_BUILD_DIR) / "MUSIC";
  std::vector<std::pair<std::string, std::vector<uint8_t>>> sounds;
  for (const auto& entry : fs::directory_iterator(music)) {
    const std::string ext = entry.path().extension().string();
    if (ext == ".mp3" || ext == ".wav") sounds.emplace_back(entry.path().filename().string(), ReadBytes(entry.path()));
  }
  const std::vector<uint8_t> packed = ReadBytes(music / "pimmo-fly.lzs");
  ASSERT_GE(packed.size(), kLzsHeaderSize);
  std::vector<uint8_t> title(ReadLzsHeader(packed.data()).unpackedSize);
  ASSERT_GT(UnpackCompressedData(packed.data(), packed.size(), title.data(), title.size()), 0);
  sounds.emplace_back("pimmo-fly.lzs, unpacked", title);
  ASSERT_GE(sounds.size(), 10u);

  for (const auto& [name, bytes] : sounds) {
    SCOPED_TRACE(name);
    const uint64_t bound = sound_probe::DecodedBytesBound(bytes.data(), bytes.size(), 44100, 2);
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    ASSERT_NE(chunk, nullptr);
    const uint64_t decoded = chunk->alen;
    Mix_FreeChunk(chunk);
    EXPECT_GE(bound, decoded);
    EXPECT_LE(bound, decoded + decoded / 20 + 65536);
    EXPECT_LT(bound * 4, sound_probe::kMostTrackBytes) << "the cap must stay well above the game's sounds";
  }
}

// An MP3 made of one built effect's frames over and over, as long as asked.
std::vector<uint8_t> RepeatedEffect(double seconds) {
  const std::vector<uint8_t> frames = bad_files::Mp3FramesRepeated(ReadBytes(fs::path(MM2_BUILD_DIR) / "MUSIC" / "bomb03.mp3"), 1);
  const uint64_t perCopy = sound_probe::DecodedBytesBound(frames.data(), frames.size(), 44100, 2);
  return bad_files::Mp3FramesRepeated(frames, seconds * 44100 * 4 / static_cast<double>(perCopy) + 1);
}

// An Ogg Vorbis image: the identification page (8 kHz, long blocks of 8192 samples), then pages of
// 255 one-byte packets. Each packet may decode to 4096 samples, so a few hundred kilobytes can claim
// hours.
std::vector<uint8_t> DenseOggVorbis(int pages) {
  std::vector<uint8_t> ogg = {'O', 'g', 'g', 'S', 0, 2};
  ogg.resize(26, 0);
  ogg.push_back(1);   // one segment
  ogg.push_back(30);  // of 30 bytes: the identification header
  const uint8_t id[30] = {1, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0, 1, 0x40, 0x1F, 0, 0,
                          0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xD8, 1};
  ogg.insert(ogg.end(), id, id + sizeof id);
  for (int p = 0; p < pages; ++p) {
    const std::vector<uint8_t> head = {'O', 'g', 'g', 'S', 0, 0};
    ogg.insert(ogg.end(), head.begin(), head.end());
    ogg.resize(ogg.size() + 20, 0);
    ogg.push_back(255);
    ogg.insert(ogg.end(), 255, 1);  // lacing: 255 packets of one byte
    ogg.insert(ogg.end(), 255, 0);
  }
  return ogg;
}

// Ten minutes is the cap: at 4000 Hz, 8-bit mono, 2.4 million bytes of samples, which the mixer
// makes into eleven times as many sample frames.
TEST_F(FileCapsTest, SoundsLongerThanTheCapAreRefusedBeforeDecoding) {
  constexpr uint32_t kTenMinutes = 600 * 4000;
  std::vector<uint8_t> strayBytes = ReadBytes(fs::path(MM2_BUILD_DIR) / "MUSIC" / "bomb03.mp3");
  std::mt19937 random(12);
  for (int i = 0; i < 128 * 1024; ++i) strayBytes.push_back(static_cast<uint8_t>(random()));
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool loads;
  };
  const Case cases[] = {
      {"WAV of exactly ten minutes", bad_files::SilentWav(kTenMinutes, 1, 8, 4000), true},
      {"WAV one sample frame longer", bad_files::SilentWav(kTenMinutes + 1, 1, 8, 4000), false},
      {"MP3 of nine minutes", RepeatedEffect(540), true},
      {"MP3 of eleven minutes", RepeatedEffect(660), false},
      {"MP3 followed by 128 KiB of stray bytes", strayBytes, false},
      {"Ogg Vorbis claiming hours in dense packets", DenseOggVorbis(300), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int handle = LoadFromMemory(c.bytes);
    EXPECT_EQ(handle != -1, c.loads);
    DeleteSound(handle);
  }
}

// The packed title music: the file's size and the unpacked size it declares, each at its cap and
// one byte past it. Bytes after the packed stream are ignored, so a padded file is still good.
TEST_F(FileCapsTest, PackedMusicPastItsCapsIsRefusedUnread) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    uint32_t padTo;  // 0: as it is
    bool loads;
  };
  const Case cases[] = {
      {"unpacks to exactly the cap", bad_files::PackedSilentWav(kMostUnpackedBytes - 44), 0, true},
      {"unpacks to one byte past the cap", bad_files::PackedSilentWav(kMostUnpackedBytes - 43), 0, false},
      {"file of exactly the cap", bad_files::PackedSilentWav(4000), kMostPackedFileBytes, true},
      {"file one byte past the cap", bad_files::PackedSilentWav(4000), kMostPackedFileBytes + 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes("MUSIC/p.lzs", c.bytes);
    if (c.padTo != 0) fs::resize_file("MUSIC/p.lzs", c.padTo);
    const int handle = LoadCompressedSound(OpenGameFile("MUSIC\\p.lzs"));
    EXPECT_EQ(handle != -1, c.loads);
    DeleteSound(handle);
  }
}

}  // namespace
