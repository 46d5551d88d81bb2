// Broken files and early quits. Every file the game loads is broken in each way of the fault
// table, and every scene that loads it runs on it for 300 frames; every file is also replaced by
// things a load must refuse unread (a directory, a FIFO, a symlink loop, /dev/zero, a file past its
// size cap, a picture declaring a huge size, a packed music declaring too much), each under every
// scene, with a time limit; every scene is quit by closing the window and by Escape before its
// first frame, on it, in the middle of its loads and in mid-play. Nothing may crash or hang, and
// the only early end is stage 2's, with its message box, when its music fails.
//
// The matrices share their set-up: one survey of what every scene loads (made once per test
// program), and a game folder of links to the built files in which a short track stands in for
// the long ones, so no run spends its time decoding minutes of music that no check listens to.
// No check here looks at the picture either, so the runs leave the pixels alone, except where a
// broken picture still loads and so is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>  // mkfifo
#endif

#include "audio/lzs.h"
#include "platform/common/game_files.h"
#include "platform/render/render.h"
#include "shell/shell.h"
#include "stage_kit/stage.h"
#include "story/story.h"
#include "support/bad_files.h"
#include "support/deadline.h"
#include "support/game_fixture.h"

// Test parameters print as the scene's name.
static void PrintTo(const ChainStep& step, std::ostream* os) { *os << SceneName(step); }

namespace {

namespace fs = std::filesystem;

const ChainStep kScenes[] = {
    {Scene::Title, 0}, {Scene::Story, 1}, {Scene::Stage, 1}, {Scene::Story, 2}, {Scene::Stage, 2}, {Scene::Story, 3},
    {Scene::Stage, 3}, {Scene::Story, 4}, {Scene::Stage, 4}, {Scene::Story, 5}, {Scene::Stage, 5}, {Scene::Ending, 0},
};

constexpr int kPlayFrames = 300;
// The title opens its packed music as a stream; the load records show it only as a sound from memory.
const char kTitleMusicFile[] = "MUSIC/pimmo-fly.lzs";
const char kCaption[] = "もるてもるて";

bool IsStage2(ChainStep scene) { return scene.scene == Scene::Stage && scene.stage == 2; }
bool IsStage2Music(const std::string& file) { return file == "MUSIC/d.mp3" || file == "MUSIC/seisai.mp3"; }

// What a scene sees of the game in its folder: scenes start as the chain would start them. The
// pixels are drawn only when asked for.
void StartScene(bool drawPixels) {
  ResetGameState();
  harness::SetDrawPixels(drawPixels);
  energy = 5;
}

// Input for a played scene: shot pressed afresh every 30 frames (pages turn) while the ship weaves.
// The title is left alone until its last frames, so it runs its whole time and then starts a game.
void Drive(ChainStep scene, int frame) {
  if (scene.scene == Scene::Title) {
    harness::SetPad(frame >= kPlayFrames - 10 ? kPadShot : 0);
    return;
  }
  int pad = (frame / 15) % 2 == 0 ? kPadShot : 0;
  pad |= (frame / 40) % 2 == 0 ? kPadLeft : kPadRight;
  harness::SetPad(pad);
}

// A game path ("DATA\\g.png", ".\\MUSIC\\d.mp3") as a path under the game's folder.
std::string FolderPath(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  while (path.rfind("./", 0) == 0) path.erase(0, 2);
  return path;
}

// The files of the current scene's loads, in load order, with their handles.
std::vector<std::pair<std::string, int>> LoadedFiles() {
  std::vector<std::pair<std::string, int>> files;
  for (const auto& load : harness::Loads()) {
    const bool packed = load.kind == harness::LoadRecord::SoundFromMemory;
    files.emplace_back(packed ? kTitleMusicFile : FolderPath(load.path), load.handle);
  }
  return files;
}

struct Outcome {
  int result = 0;
  int flips = 0;
  std::vector<std::string> messageBoxes;
  std::vector<int> handlesOf;  // load results for the file under test, in load order
  std::set<std::string> filesLoaded;
};

Outcome Play(ChainStep scene, const std::string& fileOfInterest, bool drawPixels) {
  StartScene(drawPixels);
  Outcome out;
  harness::SetFrameHook([&](int frame) {
    Drive(scene, frame + 1);
    if (frame >= kPlayFrames) harness::CloseWindow();
  });
  Drive(scene, 1);
  out.result = RunScene(scene);
  harness::SetFrameHook(nullptr);
  out.flips = harness::FlipCount();
  out.messageBoxes = harness::MessageBoxes();
  for (const auto& [file, handle] : LoadedFiles()) {
    out.filesLoaded.insert(file);
    if (file == fileOfInterest) out.handlesOf.push_back(handle);
  }
  if (scene.scene == Scene::Title) out.filesLoaded.insert(kTitleMusicFile);
  return out;
}

// Runs with the working directory set to a folder, and back again whatever happens.
class InFolder {
 public:
  explicit InFolder(const fs::path& dir) : saved_(fs::current_path()) { fs::current_path(dir); }
  ~InFolder() { fs::current_path(saved_); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  fs::path saved_;
};

using bad_files::ReadBytes;
using bad_files::WriteBytes;

// A game folder whose DATA and MUSIC link to the built files, one of which can be swapped for a
// broken copy. While a track is not the file under test, a short built MP3 stands in for it: any
// good sound does there, and decoding the minute-long tracks would take most of the time.
class GameFolder {
 public:
  explicit GameFolder(const std::string& name) : dir_(fs::path(MM2_BUILD_DIR) / "fault_matrix" / name) {
    const fs::path build(MM2_BUILD_DIR);
    uintmax_t shortest = UINTMAX_MAX;
    for (const auto& entry : fs::directory_iterator(build / "MUSIC")) {
      if (entry.path().extension() == ".mp3" && fs::file_size(entry.path()) < shortest) {
        shortest = fs::file_size(entry.path());
        shortTrack_ = fs::canonical(entry.path());
      }
    }
    fs::remove_all(dir_);
    for (const char* sub : {"DATA", "MUSIC"}) {
      fs::create_directories(dir_ / sub);
      for (const auto& entry : fs::directory_iterator(build / sub)) Restore(std::string(sub) + "/" + entry.path().filename().string());
    }
  }
  ~GameFolder() { fs::remove_all(dir_); }
  const fs::path& dir() const { return dir_; }

  // The built file and its place in this folder.
  static fs::path Good(const std::string& file) { return fs::canonical(fs::path(MM2_BUILD_DIR) / file); }
  fs::path Place(const std::string& file) const { return dir_ / file; }

  void Restore(const std::string& file) {
    const fs::path good = Good(file);
    const bool longTrack = good.extension() == ".mp3" && fs::file_size(good) > kLongTrackBytes && !shortTrack_.empty();
    fs::remove(Place(file));
    fs::create_hard_link(longTrack ? shortTrack_ : good, Place(file));  // every system has hard links
  }

 private:
  static constexpr uintmax_t kLongTrackBytes = 100 * 1024;
  fs::path dir_;
  fs::path shortTrack_;
};

// What every scene loads on the intact files, from one run of each (made once per test program, in
// a folder named after the test that asks first, since CTest runs the tests side by side).
struct Survey {
  std::map<std::string, std::vector<ChainStep>> scenesByFile;
  std::map<std::string, std::set<std::string>> filesByScene;  // by the scene's name
  std::map<std::string, int> loadCount;                         // loads each scene makes, by its name
};

const Survey& SurveyOfScenes() {
  static const Survey survey = [] {
    Survey s;
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("survey_") + test->test_suite_name() + "_" + test->name();
    std::replace(name.begin(), name.end(), '/', '_');
    GameFolder folder(name);
    InFolder here(folder.dir());
    for (const ChainStep& scene : kScenes) {
      const Outcome o = Play(scene, "", false);
      EXPECT_TRUE(o.messageBoxes.empty()) << SceneName(scene) << " shows a message box on the intact files";
      for (const std::string& f : o.filesLoaded) s.scenesByFile[f].push_back(scene);
      s.filesByScene[SceneName(scene)] = o.filesLoaded;
      s.loadCount[SceneName(scene)] = static_cast<int>(harness::Loads().size());
    }
    return s;
  }();
  return survey;
}

// ---- The faults ----------------------------------------------------------------------------------
// One row per way of breaking a file: it puts the broken copy of the good file in place (or leaves
// the place empty).
struct FaultCase {
  const char* name;
  void (*breakFile)(const fs::path& good, const fs::path& place);
  bool neverLoads;  // every load of the broken file must give -1
  bool mp3sLoad;    // every load of a broken MP3 must still give a sound
};
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

void LeaveMissing(const fs::path&, const fs::path&) {}
void WriteEmpty(const fs::path&, const fs::path& place) { WriteBytes(place, {}); }
void CutInHalf(const fs::path& good, const fs::path& place) {
  std::vector<uint8_t> bytes = ReadBytes(good);
  bytes.resize(bytes.size() / 2);
  WriteBytes(place, bytes);
}
void FlipFirstByte(const fs::path& good, const fs::path& place) {
  std::vector<uint8_t> bytes = ReadBytes(good);
  if (!bytes.empty()) bytes[0] = static_cast<uint8_t>(~bytes[0]);
  WriteBytes(place, bytes);
}
// The same bytes on every run, different for every file.
void RandomBytes(const fs::path& good, const fs::path& place) {
  std::vector<uint8_t> bytes = ReadBytes(good);
  const std::string name = place.filename().string();
  std::seed_seq seed(name.begin(), name.end());
  std::mt19937 gen(seed);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(gen());
  WriteBytes(place, bytes);
}

// An ID3v2 tag the mixer reads outside its buffer on, and an ID3v1 tag: an MP3 still plays.
void WrapInTags(const fs::path& good, const fs::path& place) {
  std::vector<uint8_t> bytes = bad_files::Id3v2WithFramePastItsEnd();
  const std::vector<uint8_t> body = ReadBytes(good);
  bytes.insert(bytes.end(), body.begin(), body.end());
  std::vector<uint8_t> id3v1 = {'T', 'A', 'G'};
  id3v1.resize(128, 'x');
  bytes.insert(bytes.end(), id3v1.begin(), id3v1.end());
  WriteBytes(place, bytes);
}

const FaultCase kFaults[] = {
    {"missing", LeaveMissing, true, false},
    {"empty", WriteEmpty, true, false},
    {"cut_in_half", CutInHalf, false, false},
    {"first_byte_flipped", FlipFirstByte, false, false},
    {"random_bytes", RandomBytes, false, false},
    {"wrapped_in_tags", WrapInTags, false, true},
};

// True when a broken picture still loads, and so is drawn: its runs draw the pixels too.
bool PictureStillLoads(const std::string& file) {
  if (file.rfind("DATA/", 0) != 0) return false;
  ResetGameState();
  return LoadImage(file.c_str(), 0) != -1;
}

class FaultMatrix : public ::testing::TestWithParam<FaultCase> {
 protected:
  void TearDown() override { harness::SetFrameHook(nullptr); }
};

TEST_P(FaultMatrix, EveryLoadedFileBrokenUnderEverySceneThatLoadsIt) {
  const FaultCase fc = GetParam();
  const auto& byFile = SurveyOfScenes().scenesByFile;

  // Every built picture and sound is loaded somewhere, so the matrix misses none of them.
  std::set<std::string> built;
  for (const char* sub : {"DATA", "MUSIC"}) {
    for (const auto& entry : fs::directory_iterator(fs::path(MM2_BUILD_DIR) / sub)) {
      built.insert(std::string(sub) + "/" + entry.path().filename().string());
    }
  }
  std::set<std::string> loaded;
  for (const auto& [file, scenes] : byFile) loaded.insert(file);
  ASSERT_EQ(loaded, built) << "the scenes' loads and the built DATA/ and MUSIC/ differ";

  GameFolder folder(fc.name);
  InFolder here(folder.dir());
  for (const auto& [file, scenes] : byFile) {
    fs::remove(folder.Place(file));
    fc.breakFile(GameFolder::Good(file), folder.Place(file));
    const bool drawPixels = PictureStillLoads(file);
    for (const ChainStep& scene : scenes) {
      SCOPED_TRACE(file + " " + fc.name + " under " + SceneName(scene));
      const Outcome o = Play(scene, file, drawPixels);
      if (fc.neverLoads) {
        for (int h : o.handlesOf) EXPECT_EQ(h, -1);
      }
      if (fc.mp3sLoad && fs::path(file).extension() == ".mp3") {
        for (int h : o.handlesOf) EXPECT_NE(h, -1);
      }
      if (IsStage2(scene) && IsStage2Music(file) && o.result == StageQuit && o.flips < kPlayFrames) {
        // Its music failed: one message box, which tells which, and the program ends with 0.
        const std::string expected =
            std::string(kCaption) + ": " + (bossMusic == -1 ? "読み込みえらー" : "演奏出来ません");
        EXPECT_EQ(o.messageBoxes, std::vector<std::string>{expected});
        EXPECT_EQ(NextScene(scene, o.result).scene, Scene::End);
        EXPECT_TRUE(file == "MUSIC/d.mp3" ? bossMusic == -1 : stageMusic == -1);
        continue;
      }
      EXPECT_TRUE(o.messageBoxes.empty());
      if (fc.neverLoads && IsStage2(scene)) {
        EXPECT_FALSE(IsStage2Music(file)) << "stage 2 played on without its music";
      }
      // Played to the window closing, or ended by itself as it does with the driving input.
      if (o.result == -1) {
        EXPECT_EQ(o.flips, kPlayFrames);
      } else {
        EXPECT_LT(o.flips, kPlayFrames);
        EXPECT_NE(NextScene(scene, o.result).scene, Scene::End);
      }
    }
    folder.Restore(file);
  }
}

INSTANTIATE_TEST_SUITE_P(, FaultMatrix, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// ---- Files that are refused unread ----------------------------------------------------------------

// Faults a load must refuse before it reads or decodes much: things that are not regular files, a
// file past its kind's size cap, a picture header declaring a huge size, a packed title music that
// declares more than may be unpacked. A refused file is a missing file: the load is recorded with
// handle -1 and every scene plays on (stage 2 ends with its message box, as without its music).
enum class Refusal { Directory, Fifo, SymlinkLoop, DevZero, PastTheCap, HugeDimensions, HugeUnpackedSize };

struct RefusalCase {
  const char* name;
  Refusal refusal;
};

bool IsPicture(const std::string& file) { return fs::path(file).extension() == ".png"; }

// Whether the fault has a form for this file (a picture header only for pictures, and so on).
bool Applies(Refusal refusal, const std::string& file) {
  if (refusal == Refusal::HugeDimensions) return IsPicture(file);
  if (refusal == Refusal::HugeUnpackedSize) return file == kTitleMusicFile;
  return true;
}

uint64_t SizeCapOf(const std::string& file) {
  if (IsPicture(file)) return game_files::kMostPictureBytes;
  if (file == kTitleMusicFile) return kMostPackedFileBytes;
  return game_files::kMostSoundBytes;
}

// Puts the faulty thing at place, instead of the good file.
void PutRefusal(Refusal refusal, const fs::path& good, const fs::path& place, const std::string& file) {
  fs::remove(place);
  switch (refusal) {
    case Refusal::Directory:
      fs::create_directory(place);
      break;
    case Refusal::Fifo:
#ifndef _WIN32
      ASSERT_EQ(mkfifo(place.c_str(), 0600), 0);
#endif
      break;
    case Refusal::SymlinkLoop:
      fs::create_symlink(place.filename(), place);
      break;
    case Refusal::DevZero:
      fs::create_symlink("/dev/zero", place);
      break;
    case Refusal::PastTheCap:
      // The good file, then zeros up to one byte past the cap (a sparse file, nothing written).
      // Trailing bytes are ignored after a picture's end and a packed file's stream, so without
      // the cap these would load.
      fs::copy_file(good, place);
      fs::resize_file(place, SizeCapOf(file) + 1);
      break;
    case Refusal::HugeDimensions:
      WriteBytes(place, bad_files::PngDeclaring(30000, 30000));
      break;
    case Refusal::HugeUnpackedSize:
      // One byte past the cap of real silence: without the cap it unpacks and plays.
      WriteBytes(place, bad_files::PackedSilentWav(kMostUnpackedBytes - 43));
      break;
  }
}

// All refusals in one test, so they share its set-up (which scene loads which file).
TEST(RefusedFiles, EveryFileRefusedUnderEveryScene) {
  const RefusalCase refusals[] = {
      {"directory", Refusal::Directory},
#ifndef _WIN32  // no FIFOs or devices there, and symbolic links need rights
      {"fifo", Refusal::Fifo},
      {"symlink_loop", Refusal::SymlinkLoop},
      {"dev_zero", Refusal::DevZero},
#endif
      {"past_the_size_cap", Refusal::PastTheCap},
      {"huge_dimensions", Refusal::HugeDimensions},
      {"huge_unpacked_size", Refusal::HugeUnpackedSize},
  };
  const auto& byFile = SurveyOfScenes().scenesByFile;
  GameFolder folder("refused");
  InFolder here(folder.dir());
  for (const RefusalCase& rc : refusals) {
    std::set<std::string> refused;
    for (const auto& entry : byFile) {
      const std::string& file = entry.first;
      if (!Applies(rc.refusal, file)) continue;
      PutRefusal(rc.refusal, GameFolder::Good(file), folder.Place(file), file);
      refused.insert(file);
    }
    ASSERT_FALSE(refused.empty()) << rc.name;

    for (const ChainStep& scene : kScenes) {
      SCOPED_TRACE(std::string(rc.name) + " under " + SceneName(scene));
      const Deadline deadline(std::string("RefusedFiles ") + rc.name + " under " + SceneName(scene),
                              std::chrono::seconds(60));
      const Outcome o = Play(scene, "", false);
      harness::SetFrameHook(nullptr);
      // Every load is still there, refused like a missing file.
      EXPECT_EQ(o.filesLoaded, SurveyOfScenes().filesByScene.at(SceneName(scene)));
      for (const auto& [file, handle] : LoadedFiles()) {
        if (refused.count(file) != 0) {
          EXPECT_EQ(handle, -1) << file;
        }
      }
      if (scene.scene == Scene::Title) {
        const auto& loads = harness::Loads();
        const bool musicLoaded = std::any_of(loads.begin(), loads.end(), [](const harness::LoadRecord& load) {
          return load.kind == harness::LoadRecord::SoundFromMemory && load.handle != -1;
        });
        EXPECT_EQ(musicLoaded, refused.count(kTitleMusicFile) == 0);
      }

      const bool stage2Silent =
          IsStage2(scene) && std::any_of(refused.begin(), refused.end(), [](const std::string& f) { return IsStage2Music(f); });
      if (stage2Silent) {
        EXPECT_EQ(o.result, StageQuit);
        EXPECT_EQ(o.messageBoxes, std::vector<std::string>{std::string(kCaption) + ": 読み込みえらー"});
        continue;
      }
      EXPECT_TRUE(o.messageBoxes.empty());
      if (o.result == -1) {
        EXPECT_EQ(o.flips, kPlayFrames);
      } else {
        EXPECT_NE(NextScene(scene, o.result).scene, Scene::End);
      }
    }
    for (const std::string& file : refused) folder.Restore(file);
  }
}

// ---- Pictures carrying chunks that make no pixels --------------------------------------------------

// Text, colour profiles and suggested palettes: few and large (each inflating to megabytes where
// the chunk is compressed, a mebibyte where it is not), or many and small. Every picture carries
// them at once, and every scene draws every frame as it does with the plain pictures.
enum class Extra { zTXt, iTXt, tEXt, sPLT, iCCP };

struct ExtraCase {
  const char* name;
  Extra chunk;
  bool fewAndLarge;
};

// A zlib stream of 7.9 MB of one byte, about 50 KB long.
const std::vector<uint8_t>& InflatesToMegabytes() {
  static const std::vector<uint8_t> deflated = bad_files::DeflatedRun('A', 7900000);
  return deflated;
}

std::vector<uint8_t> ExtraChunkData(Extra chunk, bool large, int index) {
  const std::string keyword = "k" + std::to_string(index);
  std::vector<uint8_t> data(keyword.begin(), keyword.end());
  data.push_back(0);
  const std::vector<uint8_t> plain(large ? 1u << 20 : 48, 'x');
  const std::vector<uint8_t>& body = large ? InflatesToMegabytes() : plain;
  switch (chunk) {
    case Extra::zTXt:
    case Extra::iCCP:
      data.push_back(0);  // deflate
      if (large) {
        data.insert(data.end(), body.begin(), body.end());
      } else {
        const std::vector<uint8_t> small = {0x78, 0x9c, 0x4b, 0x04, 0x00, 0x00, 0x62, 0x00, 0x62};  // "a"
        data.insert(data.end(), small.begin(), small.end());
      }
      break;
    case Extra::iTXt:
      data.insert(data.end(), {static_cast<uint8_t>(large ? 1 : 0), 0, 0, 0});  // compressed?, method, no language
      data.insert(data.end(), body.begin(), body.end());
      break;
    case Extra::tEXt:
      data.insert(data.end(), plain.begin(), plain.end());
      break;
    case Extra::sPLT:
      data.push_back(8);  // 8-bit entries of RGBA and a frequency, six bytes each
      data.resize(data.size() + (large ? 6 * 174762 : 6 * 8), 9);
      break;
  }
  return data;
}

std::vector<uint8_t> WithExtraChunks(const std::vector<uint8_t>& png, const ExtraCase& c) {
  static const char* const kNames[] = {"zTXt", "iTXt", "tEXt", "sPLT", "iCCP"};
  const int count = c.fewAndLarge ? (c.chunk == Extra::tEXt || c.chunk == Extra::sPLT ? 2 : 8) : 2000;
  constexpr size_t kAfterHeader = 8 + 12 + 13;
  std::vector<uint8_t> out(png.begin(), png.begin() + kAfterHeader);
  for (int i = 0; i < count; ++i) {
    bad_files::PutPngChunk(out, kNames[static_cast<int>(c.chunk)], ExtraChunkData(c.chunk, c.fewAndLarge, i));
  }
  out.insert(out.end(), png.begin() + kAfterHeader, png.end());
  return out;
}

// Every frame's picture, hashed, while the scene plays as Play drives it.
std::vector<uint64_t> FramesOf(ChainStep scene) {
  std::vector<uint64_t> hashes;
  StartScene(true);
  harness::SetFrameHook([&](int frame) {
    const uint32_t* pixels = render::Pixels();
    uint64_t h = 1469598103934665603ull;
    for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) h = (h ^ pixels[i]) * 1099511628211ull;
    hashes.push_back(h);
    Drive(scene, frame + 1);
    if (frame >= kPlayFrames) harness::CloseWindow();
  });
  Drive(scene, 1);
  RunScene(scene);
  harness::SetFrameHook(nullptr);
  return hashes;
}

TEST(PicturesWithExtraChunks, EveryPictureDrawsAsBeforeUnderEveryScene) {
  const ExtraCase cases[] = {
      {"zTXt, few and large", Extra::zTXt, true}, {"zTXt, many and small", Extra::zTXt, false},
      {"iTXt, few and large", Extra::iTXt, true}, {"iTXt, many and small", Extra::iTXt, false},
      {"tEXt, few and large", Extra::tEXt, true}, {"tEXt, many and small", Extra::tEXt, false},
      {"sPLT, few and large", Extra::sPLT, true}, {"sPLT, many and small", Extra::sPLT, false},
      {"iCCP, few and large", Extra::iCCP, true}, {"iCCP, many and small", Extra::iCCP, false},
  };
  GameFolder folder("extra_chunks");
  InFolder here(folder.dir());
  std::map<std::string, std::vector<uint64_t>> plain;
  for (const ChainStep& scene : kScenes) {
    plain[SceneName(scene)] = FramesOf(scene);
    ASSERT_GT(plain[SceneName(scene)].size(), 10u) << SceneName(scene);
  }
  std::vector<std::string> pictures;
  for (const auto& entry : SurveyOfScenes().scenesByFile) {
    if (IsPicture(entry.first)) pictures.push_back(entry.first);
  }
  ASSERT_GT(pictures.size(), 40u);
  for (const ExtraCase& c : cases) {
    for (const std::string& file : pictures) {
      const std::vector<uint8_t> laden = WithExtraChunks(ReadBytes(GameFolder::Good(file)), c);
      ASSERT_LE(laden.size(), game_files::kMostPictureBytes) << c.name;
      fs::remove(folder.Place(file));  // a link to the built file: never written through
      WriteBytes(folder.Place(file), laden);
    }
    for (const ChainStep& scene : kScenes) {
      SCOPED_TRACE(std::string(c.name) + " under " + SceneName(scene));
      const Deadline deadline(std::string("PicturesWithExtraChunks ") + c.name + " under " + SceneName(scene),
                              std::chrono::seconds(60));
      EXPECT_TRUE(FramesOf(scene) == plain[SceneName(scene)]);
    }
    for (const std::string& file : pictures) folder.Restore(file);
  }
}

// ---- Pictures whose chunks do not add up ----------------------------------------------------------

// A 5 x 3 palette picture: signature, IHDR, PLTE, tRNS, IDAT, IEND.
std::vector<uint8_t> SmallPicture(uint32_t transparencyLength) {
  std::vector<uint8_t> png = {
      0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
      0x00, 0x05, 0x00, 0x00, 0x00, 0x03, 0x08, 0x03, 0x00, 0x00, 0x00, 0x6c, 0xe8, 0x35, 0xca, 0x00, 0x00, 0x00,
      0x09, 0x50, 0x4c, 0x54, 0x45, 0x00, 0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0xff, 0x00, 0xf4, 0x83, 0xbf, 0x7e,
      0x00, 0x00, 0x00, 0x01, 0x74, 0x52, 0x4e, 0x53, 0x00, 0x40, 0xe6, 0xd8, 0x66, 0x00, 0x00, 0x00, 0x10, 0x49,
      0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x60, 0x60, 0x64, 0x62, 0x64, 0x60, 0x40, 0x22, 0x01, 0x00, 0x7e, 0x00,
      0x0d, 0xc8, 0xe3, 0x5c, 0x77, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
  constexpr size_t kTransparencyLengthAt = 54;
  for (int i = 0; i < 4; ++i) png[kTransparencyLengthAt + i] = static_cast<uint8_t>(transparencyLength >> (24 - 8 * i));
  return png;
}

// libpng, as SDL_image drives it, reads on past the end of the data; one such picture used to
// hang the loading for ever.
TEST(BrokenPicture, EveryChunkUpToIendMustLieInsideTheFile) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool loads;
  };
  const std::vector<uint8_t> good = SmallPicture(1);
  std::vector<uint8_t> trailing = good;
  trailing.insert(trailing.end(), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
  const std::vector<uint8_t> noEnd(good.begin(), good.end() - 12);
  const Case cases[] = {
      {"intact", good, true},
      {"bytes after IEND", trailing, true},
      {"a chunk that runs past the end", SmallPicture(0x3d000001), false},
      {"a chunk length near 4 GiB", SmallPicture(0xfffffff0u), false},
      {"no IEND", noEnd, false},
  };
  const fs::path dir = fs::path(MM2_BUILD_DIR) / "fault_matrix" / "pictures";
  fs::create_directories(dir / "DATA");
  InFolder here(dir);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartScene(true);
    WriteBytes("DATA/p.png", c.bytes);
    const int image = LoadImage("DATA\\p.png", 0);
    int w = 0, h = 0;
    EXPECT_EQ(GetImageSize(image, &w, &h), c.loads ? 0 : -1);
    if (c.loads) {
      EXPECT_EQ(w * 10 + h, 53);
    }
    // Drawing whatever came of it is safe either way.
    EXPECT_EQ(DrawImage(380, 445, image, 1), c.loads ? 0 : -1);
  }
}

// ---- Quitting ------------------------------------------------------------------------------------

enum class Moment { BeforeFirstFrame, FirstFrame, MidLoading, MidPlay };
enum class Way { CloseWindow, Escape };

struct QuitCase {
  Moment moment;
  const char* momentName;
};

void Quit(Way way) {
  if (way == Way::CloseWindow) {
    harness::CloseWindow();
  } else {
    harness::SetKey(kKeyEscape, true);
  }
}

class QuitMatrix : public ::testing::TestWithParam<ChainStep> {
 protected:
  void TearDown() override {
    harness::SetFrameHook(nullptr);
    harness::SetLoadHook(nullptr);
  }
};

TEST_P(QuitMatrix, TheSceneQuitsWithExitCodeZeroAtEveryMoment) {
  const ChainStep scene = GetParam();
  const QuitCase moments[] = {{Moment::BeforeFirstFrame, "before the first frame"},
                              {Moment::FirstFrame, "on the first frame"},
                              {Moment::MidLoading, "in the middle of the loads"},
                              {Moment::MidPlay, "in mid-play"}};
  constexpr int kMidPlayFrame = 150;
  // How many loads the scene makes, so the quit can land between the middle two.
  const int loads = SurveyOfScenes().loadCount.at(SceneName(scene));
  ASSERT_GE(loads, 1) << SceneName(scene);

  GameFolder folder("quit_" + std::string(SceneName(scene)));
  InFolder here(folder.dir());
  for (const QuitCase& m : moments) {
    for (Way way : {Way::CloseWindow, Way::Escape}) {
      SCOPED_TRACE(std::string(SceneName(scene)) + (way == Way::Escape ? ", Escape " : ", window closed ") +
                   m.momentName);
      StartScene(false);
      int quitAtFlip = -1;  // flips shown when the quit came
      int loadsSeen = 0;
      if (m.moment == Moment::BeforeFirstFrame) {
        Quit(way);
        quitAtFlip = 0;
      }
      harness::SetFrameHook([&](int frame) {
        if ((m.moment == Moment::FirstFrame && frame == 1) || (m.moment == Moment::MidPlay && frame == kMidPlayFrame)) {
          Quit(way);
          quitAtFlip = frame;
        }
        if (frame >= kMidPlayFrame + 50) harness::CloseWindow();  // a scene that missed the quit still ends
      });
      harness::SetLoadHook([&](const harness::LoadRecord&) {
        if (m.moment == Moment::MidLoading && ++loadsSeen == (loads + 1) / 2) {
          Quit(way);
          quitAtFlip = harness::FlipCount();
        }
      });
      int result = RunScene(scene);
      harness::SetFrameHook(nullptr);
      harness::SetLoadHook(nullptr);

      ASSERT_GE(quitAtFlip, 0) << "the scene ended before the quit";
      EXPECT_EQ(result, -1);
      // The quit is seen at the next test: before the next frame is shown, or with it.
      EXPECT_LE(harness::FlipCount(), quitAtFlip + 1);
      EXPECT_EQ(NextScene(scene, result).scene, Scene::End);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryScene, QuitMatrix, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<ChainStep>& info) { return SceneName(info.param); });

// The whole program, quit on its title at each moment: the entry routine's own exit code.
TEST(QuitTheProgram, ExitsWithZeroWhenQuitOnTheTitle) {
  GameFolder folder("quit_program");
  InFolder here(folder.dir());
  for (int quitAt : {0, 1, 50, 150}) {
    for (Way way : {Way::CloseWindow, Way::Escape}) {
      SCOPED_TRACE("flip " + std::to_string(quitAt) + (way == Way::Escape ? " Escape" : " close"));
      StartScene(false);
      if (quitAt == 0) Quit(way);
      harness::SetFrameHook([&](int frame) {
        if (frame == quitAt) Quit(way);
        if (frame >= 300) harness::CloseWindow();
      });
      EXPECT_EQ(GameMain(), 0);
      harness::SetFrameHook(nullptr);
      EXPECT_LE(harness::FlipCount(), std::max(quitAt, 1));
    }
  }
}

}  // namespace
