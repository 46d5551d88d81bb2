// A game file that a load leaves out says so in exactly one line on standard error, naming the
// file and the reason in plain words, and no decoder's own text reaches the terminal: pictures,
// sounds and the packed title music, broken in each way of the table; good files say nothing. The
// runner, started on a folder with a broken title picture, writes that one line and no other.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#ifndef _WIN32
#include <unistd.h>  // geteuid
#endif

#include "audio/lzs.h"
#include "platform/common/game_files.h"
#include "platform/platform.h"
#include "support/bad_files.h"
#include "support/game_fixture.h"
#include "support/sim_process.h"

namespace {

namespace fs = std::filesystem;

using bad_files::ReadBytes;
using bad_files::WriteBytes;

std::vector<uint8_t> Built(const std::string& file) { return ReadBytes(fs::path(MM2_BUILD_DIR) / file); }

std::vector<uint8_t> HalfOf(std::vector<uint8_t> bytes) {
  bytes.resize(bytes.size() / 2);
  return bytes;
}

std::vector<uint8_t> RandomBytes(size_t size) {
  std::mt19937 gen(22);
  std::vector<uint8_t> bytes(size);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(gen());
  return bytes;
}

std::vector<uint8_t> Joined(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A picture whose header fails its CRC, and one whose compressed rows are damaged (every CRC
// right, so only the decoder finds it).
std::vector<uint8_t> HeaderCrcOff() {
  std::vector<uint8_t> png = Built("DATA/jiki.png");
  png[29] ^= 0xFF;
  return png;
}
std::vector<uint8_t> RowsDamaged() {
  std::vector<uint8_t> png = Built("DATA/jiki.png");
  constexpr size_t kFirstChunkAfterHeader = 8 + 12 + 13;
  for (size_t i = kFirstChunkAfterHeader + 8; i < png.size() - 12; ++i) png[i] = static_cast<uint8_t>(png[i] * 7 + 3);
  bad_files::FixPngCrcs(png.data(), png.size());
  return png;
}

enum class Kind { Picture, Sound, Packed };

// What the title does with its packed music, and what a stage does with a picture or a sound.
int Load(Kind kind, const char* gamePath) {
  switch (kind) {
    case Kind::Picture:
      return LoadImage(gamePath, 0);
    case Kind::Sound:
      return LoadSound(gamePath, 3, -1);
    case Kind::Packed: {
      std::FILE* file = OpenGameFile(gamePath);
      return file != nullptr ? LoadCompressedSound(file, gamePath) : -1;
    }
  }
  return -1;
}

struct Case {
  const char* what;
  Kind kind;
  std::vector<uint8_t> bytes;
  const char* reason;  // what the line says after "skipped: " (its start); nullptr: a good file
  enum Place { Bytes, Missing, Folder, Unreadable } place = Bytes;
};

class SkippedFiles : public InOwnFolder {
 protected:
  SkippedFiles() : InOwnFolder("skipped_files_tmp") {}
};

TEST_F(SkippedFiles, EveryFileLeftOutSaysWhyInOneLineAndGoodFilesSayNothing) {
  const std::vector<uint8_t> wav = bad_files::SilentWav(4000);
  const std::vector<Case> cases = {
      {"good picture", Kind::Picture, Built("DATA/jiki.png"), nullptr},
      {"zero-byte picture", Kind::Picture, {}, "an empty file"},
      {"random bytes as a picture", Kind::Picture, RandomBytes(3000), "not a PNG picture"},
      {"a sound renamed to .png", Kind::Picture, wav, "not a PNG picture"},
      {"picture cut in half", Kind::Picture, HalfOf(Built("DATA/taitle.png")), "a PNG picture cut short"},
      {"picture whose header fails its CRC", Kind::Picture, HeaderCrcOff(), "a damaged PNG picture (IHDR: CRC error)"},
      {"picture whose rows are damaged", Kind::Picture, RowsDamaged(), "a damaged PNG picture ("},
      {"picture of 30000 x 30000", Kind::Picture, bad_files::PngDeclaring(30000, 30000), "a picture of 30000 x 30000"},
      {"missing picture", Kind::Picture, {}, "not found", Case::Missing},
      {"folder named as a picture", Kind::Picture, {}, "a folder, not a file", Case::Folder},
      {"unreadable picture", Kind::Picture, Built("DATA/jiki.png"), "cannot be read", Case::Unreadable},
      {"good effect", Kind::Sound, Built("MUSIC/bomb03.mp3"), nullptr},
      {"good silent MP3 at one rate", Kind::Sound, bad_files::SilentMp3(32000, 40), nullptr},
      {"zero-byte sound", Kind::Sound, {}, "an empty file"},
      {"random bytes as a sound", Kind::Sound, RandomBytes(3000), "not a WAV, Ogg Vorbis or MP3 sound"},
      {"a picture renamed to .mp3", Kind::Sound, Built("DATA/jiki.png"), "not a WAV, Ogg Vorbis or MP3 sound"},
      // Damaged MP3s the decoder still plays: they load as before, and its warnings stay unsaid.
      {"MP3 cut in half", Kind::Sound, HalfOf(Built("MUSIC/bomb03.mp3")), nullptr},
      {"one-frame MP3 (nothing the decoder can play)", Kind::Sound, bad_files::SilentMp3(44100, 1),
       "a damaged sound (it cannot be decoded"},
      {"MP3 joining three sample rates", Kind::Sound,
       Joined(Joined(bad_files::SilentMp3(44100, 10), bad_files::SilentMp3(32000, 10)), bad_files::SilentMp3(48000, 10)),
       nullptr},
      {"two MP3 files joined", Kind::Sound, Joined(Built("MUSIC/bomb03.mp3"), Built("MUSIC/bomb03.mp3")), nullptr},
      {"WAV cut short in its header", Kind::Sound, std::vector<uint8_t>(wav.begin(), wav.begin() + 30),
       "a damaged or unusual WAV sound"},
      {"good packed music", Kind::Packed, Built("MUSIC/pimmo-fly.lzs"), nullptr},
      {"zero-byte packed music", Kind::Packed, {}, "an empty file"},
      {"packed music claiming more than it holds", Kind::Packed, HalfOf(Built("MUSIC/pimmo-fly.lzs")),
       "a packed sound cut short"},
      {"good packed WAV", Kind::Packed, bad_files::PackedSilentWav(0x10000), nullptr},
      {"packed picture", Kind::Packed, [] {
         // The title's format around a picture: it unpacks, but to no sound.
         std::vector<uint8_t> png = Built("DATA/jiki.png");
         std::vector<uint8_t> packed;
         for (uint32_t v : {static_cast<uint32_t>(png.size()), static_cast<uint32_t>(12 + png.size()), 256u}) {
           for (int i = 0; i < 4; ++i) packed.push_back(static_cast<uint8_t>(v >> (8 * i)));
         }
         return Joined(packed, png);
       }(), "not a WAV, Ogg Vorbis or MP3 sound"},
      {"missing packed music", Kind::Packed, {}, "not found", Case::Missing},
  };
#ifndef _WIN32
  const bool root = geteuid() == 0;  // reads any file whatever its mode
#else
  const bool root = true;  // no mode bits to take reading away
#endif
  for (const Case& c : cases) {
    if (c.place == Case::Unreadable && root) continue;
    SCOPED_TRACE(c.what);
    ResetGameState();
    const std::string file = c.kind == Kind::Picture ? "DATA/f.png" : c.kind == Kind::Sound ? "MUSIC/f.mp3" : "MUSIC/f.lzs";
    const std::string gamePath = c.kind == Kind::Picture ? "DATA\\f.png" : c.kind == Kind::Sound ? ".\\MUSIC\\f.mp3" : "MUSIC\\f.lzs";
    std::error_code ec;
    fs::remove_all(file, ec);
    if (c.place == Case::Folder) fs::create_directory(file);
    if (c.place == Case::Bytes || c.place == Case::Unreadable) WriteBytes(file, c.bytes);
    if (c.place == Case::Unreadable) fs::permissions(file, fs::perms::none);

    testing::internal::CaptureStderr();
    const int handle = Load(c.kind, gamePath.c_str());
    const std::vector<std::string> lines = simtest::Lines(testing::internal::GetCapturedStderr());
    if (c.reason == nullptr) {
      EXPECT_NE(handle, -1);
      EXPECT_TRUE(lines.empty()) << lines.front();
    } else {
      EXPECT_EQ(handle, -1);
      ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? "nothing said" : lines[0] + " / " + lines[1]);
      const std::string start = file + ": skipped: " + c.reason;
      EXPECT_EQ(lines[0].substr(0, start.size()), start) << lines[0];
    }
    fs::permissions(file, fs::perms::owner_all, ec);
  }
}

// The runner on a game folder whose title picture is broken: the title runs, and standard error
// holds the one line about it.
TEST(SkippedFilesInTheRunner, ABrokenTitlePictureGivesOneLine) {
  const fs::path dir = fs::path(MM2_BUILD_DIR) / "skipped_files_tmp" / "runner";
  fs::remove_all(dir);
  for (const char* sub : {"DATA", "MUSIC"}) {
    fs::create_directories(dir / sub);
    for (const auto& entry : fs::directory_iterator(fs::path(MM2_BUILD_DIR) / sub)) {
      fs::create_hard_link(entry.path(), dir / sub / entry.path().filename());
    }
  }
  fs::remove(dir / "DATA" / "taitle.png");
  WriteBytes(dir / "DATA" / "taitle.png", HeaderCrcOff());
  const fs::path out = simtest::OutDir() / "run.out", err = simtest::OutDir() / "run.err";
#ifdef _WIN32
  const std::string cd = "cd /d \"" + dir.string() + "\" && ";
#else
  const std::string cd = "cd \"" + dir.string() + "\" && ";
#endif
  const std::string cmd = cd + "\"" + simtest::SimPath() + "\" --scene title --frames 200 >\"" + out.string() +
                          "\" 2>\"" + err.string() + "\"";
  EXPECT_EQ(simtest::ExitCode(std::system(cmd.c_str())), 0);
  EXPECT_EQ(simtest::Lines(simtest::ReadText(err)),
            std::vector<std::string>{"DATA/taitle.png: skipped: a damaged PNG picture (IHDR: CRC error)"});
  fs::remove_all(dir);
}

}  // namespace
