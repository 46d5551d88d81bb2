// The sound store: effects decoded whole, music streamed one piece at a time, play buffers taken in
// turn, shared loads, and broken or foreign files that must give -1 without harm.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "platform/common/sound.h"
#include "support/bad_files.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;

// A 16-bit mono PCM WAV file image with a square wave.
std::vector<uint8_t> MakeWav(int samples, int rate = 22050) {
  std::vector<uint8_t> v(44 + static_cast<size_t>(samples) * 2, 0);
  auto put32 = [&](size_t at, uint32_t x) { std::memcpy(&v[at], &x, 4); };
  auto put16 = [&](size_t at, uint16_t x) { std::memcpy(&v[at], &x, 2); };
  std::memcpy(&v[0], "RIFF", 4);
  put32(4, static_cast<uint32_t>(36 + samples * 2));
  std::memcpy(&v[8], "WAVEfmt ", 8);
  put32(16, 16);
  put16(20, 1);  // PCM
  put16(22, 1);  // mono
  put32(24, static_cast<uint32_t>(rate));
  put32(28, static_cast<uint32_t>(rate * 2));
  put16(32, 2);
  put16(34, 16);
  std::memcpy(&v[36], "data", 4);
  put32(40, static_cast<uint32_t>(samples * 2));
  for (int i = 0; i < samples; ++i) {
    int16_t s = (i % 50) < 25 ? 8000 : -8000;
    std::memcpy(&v[44 + static_cast<size_t>(i) * 2], &s, 2);
  }
  return v;
}

int LoadWav(int samples) {
  std::vector<uint8_t> wav = MakeWav(samples);
  return LoadSoundFromMemory(wav.data(), static_cast<int>(wav.size()), -1);
}

// Waits (in real time: the mixer runs on SDL's dummy audio device, whose thread a busy machine may
// hold back for a long while) until a once-played sound ends; 30 s only a fault reaches.
bool WaitUntilSilent(int handle) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < limit) {
    if (sound::PlayingBuffers(handle) == 0) return true;
    SDL_Delay(1);
  }
  return sound::PlayingBuffers(handle) == 0;
}

class SoundStoreTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    dir_ = fs::temp_directory_path() / ("mm2_sound_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                        "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_ / "MUSIC");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
    GameTest::TearDown();
  }
  // Writes a file under the test folder and gives its path the way the game writes paths.
  std::string WriteGameFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    fs::path p = dir_ / "MUSIC" / name;
    std::FILE* f = std::fopen(p.string().c_str(), "wb");
    EXPECT_NE(f, nullptr);
    if (f != nullptr) {
      if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);  // no null pointer for an empty file
      std::fclose(f);
    }
    return dir_.string() + "\\MUSIC\\" + name;
  }
  fs::path dir_;
};

TEST_F(SoundStoreTest, DecodesWholeIntoTheMixFormatAndOutlivesTheCallersBuffer) {
  std::vector<uint8_t> wav = MakeWav(22050);  // one second at 22050 Hz, mono
  int h = LoadSoundFromMemory(wav.data(), static_cast<int>(wav.size()), -1);
  ASSERT_GE(h, 0);
  std::fill(wav.begin(), wav.end(), 0);
  wav.clear();
  wav.shrink_to_fit();
  unsigned bytes = 0;
  const auto* samples = static_cast<const int16_t*>(sound::DecodedSamples(h, &bytes));
  ASSERT_NE(samples, nullptr);
  // One second of 44100 Hz 16-bit stereo.
  EXPECT_NEAR(static_cast<double>(bytes), 44100.0 * 4, 44100.0 * 4 * 0.01);
  int loud = 0;
  for (unsigned i = 0; i < bytes / 2; ++i) loud += (samples[i] > 4000 || samples[i] < -4000) ? 1 : 0;
  EXPECT_GT(loud, static_cast<int>(bytes / 4));
  EXPECT_EQ(PlaySound(h, kPlayOnce, 1), 0);
  EXPECT_EQ(sound::PlayingBuffers(h), 1);
}

TEST_F(SoundStoreTest, BrokenEmptyOrForeignDataGivesMinusOne) {
  std::vector<uint8_t> noSamples = MakeWav(0);
  std::vector<uint8_t> cutHeader = MakeWav(100);
  cutHeader.resize(30);
  std::vector<uint8_t> notWave = MakeWav(100);
  std::memcpy(&notWave[8], "AVI ", 4);
  std::vector<uint8_t> badFormat = MakeWav(100);
  badFormat[20] = 0x77;  // an unknown encoding
  // A length or rate that would make one small file claim gigabytes.
  std::vector<uint8_t> hugeData = MakeWav(100);
  hugeData[43] = 0xC0;
  std::vector<uint8_t> oneHertz = MakeWav(2000, 1);
  // Formats the game never ships: they must not reach the mixer's other decoders.
  std::vector<uint8_t> tracker(2048, 0);
  std::memcpy(&tracker[1080], "M.K.", 4);
  std::vector<uint8_t> extended(2048, 1);
  std::memcpy(&extended[0], "Extended Module: ", 17);
  std::vector<uint8_t> midi(64, 0);
  std::memcpy(&midi[0], "MThd\0\0\0\6\0\0\0\1\0\x60", 14);
  std::vector<uint8_t> flac(64, 0);
  std::memcpy(&flac[0], "fLaC", 4);
  std::vector<uint8_t> text(200, 'a');

  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"no samples", noSamples}, {"header cut short", cutHeader}, {"RIFF but not WAVE", notWave},
      {"unknown WAV encoding", badFormat}, {"data beyond the end", hugeData},
      {"one sample a second", oneHertz}, {"tracker module", tracker}, {"extended module", extended},
      {"MIDI", midi}, {"FLAC", flac}, {"plain text", text}, {"three bytes", {'R', 'I', 'F'}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LoadSoundFromMemory(c.bytes.data(), static_cast<int>(c.bytes.size()), -1), -1) << c.what;
  }
  std::vector<uint8_t> good = MakeWav(100);
  EXPECT_EQ(LoadSoundFromMemory(nullptr, 100, -1), -1);
  EXPECT_EQ(LoadSoundFromMemory(good.data(), 0, -1), -1);
  EXPECT_EQ(LoadSoundFromMemory(good.data(), -5, -1), -1);
  EXPECT_EQ(LoadSound(nullptr, 3, -1), -1);
  EXPECT_EQ(LoadSound((dir_.string() + "\\MUSIC\\missing.mp3").c_str(), 3, -1), -1);
  EXPECT_EQ(LoadSound(WriteGameFile("empty.wav", {}).c_str(), 3, -1), -1);
  EXPECT_EQ(LoadSound(WriteGameFile("broken.mp3", tracker).c_str(), 3, -1), -1);
}

// Random bytes behind each accepted signature: whatever the decoders make of them, nothing may
// crash, and any handle that comes back must work like any other.
TEST_F(SoundStoreTest, GarbageBehindAcceptedSignaturesIsHandledSafely) {
  const std::vector<uint8_t> prefixes[] = {
      {'R', 'I', 'F', 'F', 0x40, 0, 0, 0, 'W', 'A', 'V', 'E'},
      {'O', 'g', 'g', 'S'},
      {'I', 'D', '3'},
      {0xFF, 0xFB, 0x90, 0x64},
  };
  std::mt19937 rng(12345);
  for (const auto& prefix : prefixes) {
    for (int round = 0; round < 60; ++round) {
      std::vector<uint8_t> data(prefix);
      size_t extra = 8 + rng() % 3000;
      for (size_t i = 0; i < extra; ++i) data.push_back(static_cast<uint8_t>(rng()));
      int h = LoadSoundFromMemory(data.data(), static_cast<int>(data.size()), -1);
      if (h != -1) {
        unsigned bytes = 0;
        // Decoded whole, or taken for music and kept as the file to stream from.
        if (sound::DecodedSamples(h, &bytes) == nullptr) {
          EXPECT_NE(sound::StreamedImage(h, &bytes), nullptr);
        }
        EXPECT_GT(bytes, 0u);
        EXPECT_EQ(PlaySound(h, kPlayOnce, 1), 0);
        EXPECT_EQ(DeleteSound(h), 0);
      }
    }
  }
}

TEST_F(SoundStoreTest, PlaysTakeTheBuffersInTurnSoThatManyOverlap) {
  for (int buffers : {1, 3}) {
    int h = LoadSound(WriteGameFile("loop" + std::to_string(buffers) + ".wav", MakeWav(22050)).c_str(), buffers, -1);
    ASSERT_GE(h, 0);
    for (int play = 1; play <= buffers + 2; ++play) {
      EXPECT_EQ(PlaySound(h, kPlayLoop, 1), 0);
      // The play after the last buffer restarts the first, so no more than that many sound.
      EXPECT_EQ(sound::PlayingBuffers(h), play < buffers ? play : buffers) << buffers << " buffers, play " << play;
    }
    EXPECT_EQ(StopSound(h), 0);
    EXPECT_EQ(sound::PlayingBuffers(h), 0);
  }
  // A sound from memory has one buffer.
  int m = LoadWav(22050);
  ASSERT_GE(m, 0);
  PlaySound(m, kPlayLoop, 1);
  PlaySound(m, kPlayLoop, 1);
  EXPECT_EQ(sound::PlayingBuffers(m), 1);
}

// An effect played again in the same frame would start on the same sample as the copy already
// started: that copy stands for both. From the next frame on plays overlap as before, loops are
// never merged, and every play is recorded with its result as the game made it.
TEST_F(SoundStoreTest, OncePlaysOfOneSoundInOneFrameSoundAsOneCopy) {
  const std::string path = WriteGameFile("pop.wav", MakeWav(22050));
  int h = LoadSound(path.c_str(), 3, -1);
  int sameFile = LoadSound(path.c_str(), 3, -1);
  int other = LoadWav(22050);
  ASSERT_GE(h, 0);
  ASSERT_GE(sameFile, 0);
  ASSERT_GE(other, 0);
  harness::ClearRecords();
  EXPECT_EQ(PlaySound(h, kPlayOnce, 1), 0);  // buffer 1
  EXPECT_EQ(PlaySound(h, kPlayOnce, 1), 0);  // buffer 2
  EXPECT_EQ(PlaySound(sameFile, kPlayOnce, 1), 0);
  EXPECT_EQ(PlaySound(other, kPlayOnce, 1), 0);
  EXPECT_EQ(sound::PlayingBuffers(h), 1);
  EXPECT_EQ(sound::PlayingBuffers(sameFile), 0);  // a load of the same file is the same sound
  EXPECT_EQ(sound::PlayingBuffers(other), 1);     // another sound is not
  FlipScreen();  // the next frame
  EXPECT_EQ(PlaySound(h, kPlayOnce, 1), 0);  // buffer 3
  EXPECT_EQ(sound::PlayingBuffers(h), 2);
  FlipScreen();
  EXPECT_EQ(PlaySound(sameFile, kPlayOnce, 1), 0);
  EXPECT_EQ(sound::PlayingBuffers(sameFile), 1);
  int plays = 0;
  for (const auto& r : harness::Sounds()) plays += (r.kind == harness::SoundRecord::Play && r.result == 0) ? 1 : 0;
  EXPECT_EQ(plays, 6);

  StopSound(h);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(PlaySound(h, kPlayLoop, 1), 0);
  EXPECT_EQ(sound::PlayingBuffers(h), 3);
}

TEST_F(SoundStoreTest, InvalidAndDeletedHandlesDoNothing) {
  int h = LoadWav(2205);
  ASSERT_GE(h, 0);
  EXPECT_EQ(PlaySound(h, kPlayLoop, 1), 0);
  EXPECT_EQ(DeleteSound(h), 0);
  for (int bad : {-1, h, h + 1000}) {
    EXPECT_EQ(PlaySound(bad, kPlayOnce, 1), -1) << bad;
    EXPECT_EQ(StopSound(bad), -1) << bad;
    EXPECT_EQ(DeleteSound(bad), -1) << bad;
    EXPECT_EQ(sound::PlayingBuffers(bad), -1) << bad;
  }
  // The deleted sound is silent, and the harness saw each call with its result.
  EXPECT_EQ(Mix_Playing(-1), 0);
  int failedPlays = 0;
  for (const auto& r : harness::Sounds()) failedPlays += (r.kind == harness::SoundRecord::Play && r.result == -1) ? 1 : 0;
  EXPECT_EQ(failedPlays, 3);
}

// A buffer whose play ended on its own no longer owns its mixer channel: stopping or deleting its
// sound must leave alone the sound that took that channel since.
TEST_F(SoundStoreTest, StoppingASoundLeavesTheChannelItOnceUsedAlone) {
  int shortSound = LoadWav(220);  // 10 ms
  int music = LoadWav(22050);
  ASSERT_GE(shortSound, 0);
  ASSERT_GE(music, 0);
  ASSERT_EQ(PlaySound(shortSound, kPlayOnce, 1), 0);
  ASSERT_TRUE(WaitUntilSilent(shortSound));
  ASSERT_EQ(PlaySound(music, kPlayLoop, 1), 0);  // takes the channel the short sound left
  EXPECT_EQ(StopSound(shortSound), 0);
  EXPECT_EQ(sound::PlayingBuffers(music), 1);
  EXPECT_EQ(DeleteSound(shortSound), 0);
  EXPECT_EQ(sound::PlayingBuffers(music), 1);
}

TEST_F(SoundStoreTest, MorePlaysThanStartingChannelsAllSound) {
  std::vector<int> handles;
  for (int i = 0; i < 40; ++i) {
    handles.push_back(LoadWav(22050));
    ASSERT_GE(handles.back(), 0);
    for (int b = 0; b < 3; ++b) PlaySound(handles.back(), kPlayLoop, 1);
  }
  int playing = 0;
  for (int h : handles) playing += sound::PlayingBuffers(h);
  EXPECT_EQ(playing, 40);  // one buffer each: memory sounds have one
  for (int i = 0; i < 40; ++i) {
    int h = LoadSound(WriteGameFile("many" + std::to_string(i) + ".wav", MakeWav(22050)).c_str(), 3, -1);
    ASSERT_GE(h, 0);
    for (int b = 0; b < 3; ++b) PlaySound(h, kPlayLoop, 1);
    playing += sound::PlayingBuffers(h);
  }
  EXPECT_EQ(playing, 40 + 120);
}

// A retried stage loads its music again before it deletes the old handle: both share one decode,
// and either can go first without silencing or freeing the other.
TEST_F(SoundStoreTest, LoadsOfOneFileShareTheDecodeWhileEitherLives) {
  std::string path = WriteGameFile("stage.wav", MakeWav(22050));
  int first = LoadSound(path.c_str(), 3, -1);
  int second = LoadSound(path.c_str(), 3, -1);
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);
  EXPECT_NE(first, second);
  const void* shared = sound::DecodedSamples(first, nullptr);
  EXPECT_EQ(sound::DecodedSamples(second, nullptr), shared);

  EXPECT_EQ(PlaySound(first, kPlayLoop, 1), 0);
  EXPECT_EQ(PlaySound(second, kPlayLoop, 1), 0);
  EXPECT_EQ(StopSound(first), 0);
  EXPECT_EQ(sound::PlayingBuffers(second), 1);  // stopping one handle leaves the other playing
  EXPECT_EQ(DeleteSound(first), 0);
  EXPECT_EQ(sound::PlayingBuffers(second), 1);
  unsigned bytes = 0;
  const auto* samples = static_cast<const int16_t*>(sound::DecodedSamples(second, &bytes));
  ASSERT_EQ(samples, shared);
  int64_t sum = 0;
  for (unsigned i = 0; i < bytes / 2; ++i) sum += samples[i] < 0 ? -samples[i] : samples[i];
  EXPECT_GT(sum, 0);

  // Once every handle is gone the next load decodes the file afresh.
  EXPECT_EQ(DeleteSound(second), 0);
  int third = LoadSound(path.c_str(), 3, -1);
  ASSERT_GE(third, 0);
  EXPECT_EQ(PlaySound(third, kPlayOnce, 1), 0);

  // A load from memory is never shared.
  int a = LoadWav(100);
  int b = LoadWav(100);
  EXPECT_NE(sound::DecodedSamples(a, nullptr), sound::DecodedSamples(b, nullptr));
}

// Music: anything longer than an effect is decoded while it plays, from its file (or from the file
// image it was loaded from). Twelve seconds of 4000 Hz mono make a small stand-in for a track.
constexpr int kTrackSamples = 12 * 4000;

TEST_F(SoundStoreTest, LongSoundsStreamFromTheirFileAndShortOnesAreDecodedWhole) {
  const std::vector<uint8_t> trackFile = MakeWav(kTrackSamples, 4000);
  int track = LoadSound(WriteGameFile("track.wav", trackFile).c_str(), 3, -1);
  int effect = LoadSound(WriteGameFile("effect.wav", MakeWav(22050)).c_str(), 3, -1);
  ASSERT_GE(track, 0);
  ASSERT_GE(effect, 0);
  unsigned bytes = 1;
  EXPECT_EQ(sound::DecodedSamples(track, &bytes), nullptr);
  EXPECT_EQ(bytes, 0u);
  bool fromFile = false;
  ASSERT_NE(sound::StreamedTrack(track, &bytes, &fromFile), nullptr);
#if !defined(__EMSCRIPTEN__) && !defined(_WIN32)
  EXPECT_TRUE(fromFile);                                  // read from the file while it plays:
  EXPECT_EQ(sound::StreamedImage(track, nullptr), nullptr);  // no image of it held
#endif
  EXPECT_EQ(bytes, trackFile.size());  // the file as it is, not 12 s of decoded samples
  size_t effectSamples = 0;
  size_t musicFiles = 0;
  sound::BytesHeld(&effectSamples, &musicFiles);
  EXPECT_EQ(musicFiles, fromFile ? 0u : trackFile.size());
  EXPECT_EQ(PlaySound(track, kPlayLoop, 1), 0);
  EXPECT_EQ(sound::PlayingBuffers(track), 1);
  StopSound(track);
  EXPECT_NE(sound::DecodedSamples(effect, nullptr), nullptr);
  EXPECT_EQ(sound::StreamedImage(effect, nullptr), nullptr);
  EXPECT_EQ(sound::StreamedTrack(effect, nullptr, nullptr), nullptr);

  // From memory, the store streams from its own copy: the caller's buffer may go at once.
  std::vector<uint8_t> inMemory = trackFile;
  int fromMemory = LoadSoundFromMemory(inMemory.data(), static_cast<int>(inMemory.size()), -1);
  ASSERT_GE(fromMemory, 0);
  std::fill(inMemory.begin(), inMemory.end(), 0);
  inMemory.clear();
  inMemory.shrink_to_fit();
  ASSERT_NE(sound::StreamedImage(fromMemory, &bytes), nullptr);
  ASSERT_EQ(bytes, trackFile.size());
  EXPECT_EQ(std::memcmp(sound::StreamedImage(fromMemory, nullptr), trackFile.data(), bytes), 0);
  EXPECT_NE(sound::StreamedTrack(fromMemory, nullptr, &fromFile), nullptr);
  EXPECT_FALSE(fromFile);
  EXPECT_EQ(PlaySound(fromMemory, kPlayLoop, 1), 0);
  EXPECT_EQ(sound::PlayingBuffers(fromMemory), 1);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
}

TEST_F(SoundStoreTest, MusicPlaysLoopedOrOnceStopsAndIsFreedWithItsLastHandle) {
  std::string path = WriteGameFile("track.wav", MakeWav(kTrackSamples, 4000));
  int track = LoadSound(path.c_str(), 3, -1);
  ASSERT_GE(track, 0);
  EXPECT_EQ(sound::PlayingBuffers(track), 0);
  EXPECT_EQ(PlaySound(track, kPlayLoop, 1), 0);
  EXPECT_EQ(sound::PlayingBuffers(track), 1);
  EXPECT_EQ(StopSound(track), 0);
  EXPECT_EQ(sound::PlayingBuffers(track), 0);
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  EXPECT_EQ(PlaySound(track, kPlayOnce, 1), 0);
  EXPECT_EQ(sound::PlayingBuffers(track), 1);  // one stream, however many play buffers it asked for

  // A retried stage loads its music again before it deletes the old handle: the new handle shares
  // the stream, and deleting the old one neither frees it nor stops what the new one plays.
  StopSound(track);
  int again = LoadSound(path.c_str(), 3, -1);
  ASSERT_GE(again, 0);
  ASSERT_NE(sound::StreamedTrack(again, nullptr, nullptr), nullptr);
  EXPECT_EQ(sound::StreamedTrack(again, nullptr, nullptr), sound::StreamedTrack(track, nullptr, nullptr));
  EXPECT_EQ(PlaySound(again, kPlayLoop, 1), 0);
  EXPECT_EQ(StopSound(track), 0);  // no longer the handle on the stream: leaves it alone
  EXPECT_EQ(DeleteSound(track), 0);
  EXPECT_EQ(sound::PlayingBuffers(again), 1);
  // Deleting the handle that plays stops the music; with the last handle gone, so is the image.
  EXPECT_EQ(DeleteSound(again), 0);
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  EXPECT_EQ(PlaySound(again, kPlayLoop, 1), -1);
  EXPECT_EQ(sound::StreamedTrack(again, nullptr, nullptr), nullptr);
  EXPECT_EQ(sound::TracksCutShort(), 0);

  // The game never starts music over music; the store counts it when something does.
  int other = LoadSound(WriteGameFile("other.wav", MakeWav(kTrackSamples, 4000)).c_str(), 3, -1);
  int third = LoadSound(path.c_str(), 3, -1);
  ASSERT_GE(other, 0);
  ASSERT_GE(third, 0);
  PlaySound(third, kPlayLoop, 1);
  PlaySound(other, kPlayLoop, 1);
  EXPECT_EQ(sound::TracksCutShort(), 1);
  EXPECT_EQ(sound::PlayingBuffers(third), 0);
  EXPECT_EQ(sound::PlayingBuffers(other), 1);
  // Effects play beside the music on their own channels.
  int effect = LoadWav(22050);
  EXPECT_EQ(PlaySound(effect, kPlayOnce, 1), 0);
  EXPECT_EQ(sound::PlayingBuffers(effect), 1);
  EXPECT_EQ(sound::PlayingBuffers(other), 1);
}

// An MP3's tags are taken off before the mixer reads it. A tagged file plays as exactly the same
// samples as its frames alone, even when its ID3v2 tag would make the mixer read outside a buffer;
// a broken end tag refuses the whole file, since the mixer would keep what it had read from the
// good tags before it (the sanitizer build checks that nothing is lost).
TEST_F(SoundStoreTest, Mp3TagsAreTakenOffAndABrokenTagRefusesTheFile) {
  const std::vector<uint8_t> frames = bad_files::ReadBytes(fs::path(MM2_BUILD_DIR) / "MUSIC" / "bomb03.mp3");
  if (frames.empty()) GTEST_SKIP() << "MUSIC/bomb03.mp3 has not been built";
  auto text = [](const std::string& t) { return std::vector<uint8_t>(t.begin(), t.end()); };
  auto join = [](std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  auto le32 = [](uint32_t v) {
    return std::vector<uint8_t>{static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                                static_cast<uint8_t>(v >> 24)};
  };
  std::vector<uint8_t> id3v1 = text("TAG");
  for (const char* field : {"Title", "Artist", "Album"}) {
    std::vector<uint8_t> f(30, 0);
    std::memcpy(f.data(), field, std::strlen(field));
    id3v1.insert(id3v1.end(), f.begin(), f.end());
  }
  id3v1.resize(128, 0);
  // ID3v2.3 with one title frame; `claimed` overrides the size its header gives.
  auto id3v2 = [&](uint32_t claimed = 0) {
    std::vector<uint8_t> frame = join({text("TIT2"), {0, 0, 0, 6, 0, 0, 0}, text("Title")});
    const uint32_t size = claimed != 0 ? claimed : static_cast<uint32_t>(frame.size());
    std::vector<uint8_t> header = join({text("ID3"), {3, 0, 0}});
    for (int shift = 21; shift >= 0; shift -= 7) header.push_back(static_cast<uint8_t>((size >> shift) & 0x7F));
    return join({header, frame});
  };
  // APEv2 with a header and one item; `claimed` overrides the size its footer gives.
  auto ape = [&](uint32_t claimed = 0) {
    const std::vector<uint8_t> item = join({le32(5), le32(0), text("Title"), {0}, text("Title")});
    const uint32_t size = claimed != 0 ? claimed : static_cast<uint32_t>(item.size() + 32);
    auto block = [&](uint32_t flags) { return join({text("APETAGEX"), le32(2000), le32(size), le32(1), le32(flags), le32(0), le32(0)}); };
    return join({block(0xA0000000u), item, block(0x80000000u)});
  };
  auto lyrics2 = [&](const std::string& sizeDigits) {
    return join({text("LYRICSBEGININD00002"), text("10"), text(sizeDigits + "LYRICS200")});
  };
  const std::vector<uint8_t> lyrics1 = text("LYRICSBEGINsome words of a songLYRICSEND");
  std::vector<uint8_t> musicMatch = text("Brava Software Inc.             3.00            ");

  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    bool plays;
  } cases[] = {
      {"ID3v2 before the frames", join({id3v2(), frames}), true},
      {"ID3v2 and padding outside it", join({id3v2(), std::vector<uint8_t>(40, 0), frames}), true},
      {"ID3v2 frame running past its tag", join({bad_files::Id3v2WithFramePastItsEnd(), frames, id3v1}), true},
      {"ID3v1 after them", join({frames, id3v1}), true},
      {"APEv2 and ID3v1", join({frames, ape(), id3v1}), true},
      {"Lyrics3 v2 and ID3v1", join({frames, lyrics2("000021"), id3v1}), true},
      {"Lyrics3 v1 and ID3v1", join({frames, lyrics1, id3v1}), true},
      {"every kind at once", join({id3v2(), frames, lyrics1, ape(), id3v1}), true},
      {"Lyrics3 v1 without its start", join({id3v2(), frames, text("000000LYRICSEND"), id3v1}), false},
      {"Lyrics3 v2 longer than the file", join({frames, lyrics2("999999"), id3v1}), false},
      {"Lyrics3 v2 size not in digits", join({frames, lyrics2("00 021"), id3v1}), false},
      {"APE longer than the file", join({frames, ape(0x7FFFFFF0u), id3v1}), false},
      {"APE shorter than its footer", join({id3v2(), frames, ape(4)}), false},
      {"MusicMatch", join({frames, musicMatch, id3v1}), false},
      {"ID3v2 longer than the file", join({id3v2(0x0FFFFFFF), frames}), false},
      {"tags and no frames", join({id3v2(), id3v1}), false},
  };
  const int plain = LoadSoundFromMemory(frames.data(), static_cast<int>(frames.size()), -1);
  ASSERT_GE(plain, 0);
  unsigned plainBytes = 0;
  const auto* plainSamples = static_cast<const uint8_t*>(sound::DecodedSamples(plain, &plainBytes));
  ASSERT_NE(plainSamples, nullptr);
  for (const auto& c : cases) {
    const int h = LoadSoundFromMemory(c.bytes.data(), static_cast<int>(c.bytes.size()), -1);
    if (!c.plays) {
      EXPECT_EQ(h, -1) << c.what;
      continue;
    }
    ASSERT_GE(h, 0) << c.what;
    unsigned bytes = 0;
    const auto* samples = static_cast<const uint8_t*>(sound::DecodedSamples(h, &bytes));
    ASSERT_EQ(bytes, plainBytes) << c.what;
    EXPECT_EQ(std::memcmp(samples, plainSamples, bytes), 0) << c.what;
    EXPECT_EQ(DeleteSound(h), 0);
  }
}

TEST_F(SoundStoreTest, TheGamesMusicStreamsAndItsEffectsAreDecoded) {
  // The built sounds, beside the tests' working directory.
  std::FILE* f = OpenGameFile(".\\MUSIC\\d.mp3");
  if (f == nullptr) GTEST_SKIP() << "MUSIC/d.mp3 has not been built";
  std::fclose(f);
  for (const char* music : {".\\MUSIC\\d.mp3", "MUSIC\\hakugin.mp3", "MUSIC\\eve2008.mp3"}) {
    int h = LoadSound(music, 3, -1);
    ASSERT_GE(h, 0) << music;
    unsigned bytes = 0;
    bool fromFile = false;
    EXPECT_NE(sound::StreamedTrack(h, &bytes, &fromFile), nullptr) << music;
    EXPECT_LT(bytes, 2u << 20) << music;  // about a megabyte of MP3, not ten of samples
#if !defined(__EMSCRIPTEN__) && !defined(_WIN32)
    EXPECT_TRUE(fromFile) << music;
#endif
    EXPECT_EQ(PlaySound(h, kPlayLoop, 1), 0);
    EXPECT_EQ(sound::PlayingBuffers(h), 1);
    StopSound(h);
  }
  for (const char* effect : {"MUSIC\\teki.wav", "MUSIC\\bomb03.mp3", "MUSIC\\start01.mp3", "MUSIC\\do-n.wav",
                             "MUSIC\\ren_coin.mp3"}) {
    int h = LoadSound(effect, 3, -1);
    ASSERT_GE(h, 0) << effect;
    EXPECT_NE(sound::DecodedSamples(h, nullptr), nullptr) << effect;
  }
}

// A tagged MP3 track streams from its file without its tags: exactly the bytes of its frames.
TEST_F(SoundStoreTest, ATaggedTrackStreamsOnlyTheFramesOfItsFile) {
  const std::vector<uint8_t> frames = bad_files::ReadBytes(fs::path(MM2_BUILD_DIR) / "MUSIC" / "d.mp3");
  if (frames.empty()) GTEST_SKIP() << "MUSIC/d.mp3 has not been built";
  std::vector<uint8_t> tagged = {'I', 'D', '3', 4, 0, 0, 0, 0, 0, 20};  // an ID3v2.4 tag of 20 bytes
  tagged.insert(tagged.end(), 20, 0);
  tagged.insert(tagged.end(), frames.begin(), frames.end());
  std::vector<uint8_t> endTag(128, 0);  // ID3v1
  std::memcpy(endTag.data(), "TAG", 3);
  tagged.insert(tagged.end(), endTag.begin(), endTag.end());
  int track = LoadSound(WriteGameFile("tagged.mp3", tagged).c_str(), 1, -1);
  ASSERT_GE(track, 0);
  unsigned bytes = 0;
  bool fromFile = false;
  ASSERT_NE(sound::StreamedTrack(track, &bytes, &fromFile), nullptr);
  EXPECT_EQ(bytes, frames.size());
  EXPECT_EQ(PlaySound(track, kPlayLoop, 1), 0);
  EXPECT_EQ(sound::PlayingBuffers(track), 1);
}

// A track's file that is deleted, replaced, cut short or written over while the track plays only
// gives the stream other bytes or none: it plays on, plays noise or ends, and the store goes on
// working. Each case waits until the stream has read on past the change (three seconds further:
// the mixer reads a WAV track a second at a time) or has ended.
TEST_F(SoundStoreTest, ATrackWhoseFileChangesWhileItPlaysPlaysOnOrEnds) {
  struct Case {
    const char* name;
    void (*change)(const fs::path& file, const std::vector<uint8_t>& other);
    bool endsOnLinux;
  };
  const Case cases[] = {
      {"deleted", [](const fs::path& file, const std::vector<uint8_t>&) {
         std::error_code ec;
         fs::remove(file, ec);  // Windows keeps a file that is open
       },
       false},
      {"replaced by another file", [](const fs::path& file, const std::vector<uint8_t>& other) {
         const fs::path next = file.string() + ".new";
         std::FILE* f = std::fopen(next.string().c_str(), "wb");
         if (f == nullptr) return;
         std::fwrite(other.data(), 1, other.size(), f);
         std::fclose(f);
         std::error_code ec;
         fs::rename(next, file, ec);
       },
       false},
      {"cut to nothing", [](const fs::path& file, const std::vector<uint8_t>&) {
         std::error_code ec;
         fs::resize_file(file, 0, ec);
       },
       true},
      {"cut to its header", [](const fs::path& file, const std::vector<uint8_t>&) {
         std::error_code ec;
         fs::resize_file(file, 44, ec);
       },
       true},
      {"written over with noise", [](const fs::path& file, const std::vector<uint8_t>&) {
         std::vector<uint8_t> noise(200000);
         std::mt19937 rng(7);
         for (uint8_t& b : noise) b = static_cast<uint8_t>(rng());
         std::FILE* f = std::fopen(file.string().c_str(), "r+b");  // the same file, not a new one
         if (f == nullptr) return;
         std::fwrite(noise.data(), 1, noise.size(), f);
         std::fclose(f);
       },
       false},
      {"grown", [](const fs::path& file, const std::vector<uint8_t>& other) {
         std::FILE* f = std::fopen(file.string().c_str(), "ab");
         if (f == nullptr) return;
         std::fwrite(other.data(), 1, other.size(), f);
         std::fclose(f);
       },
       false},
  };
  const std::vector<uint8_t> other = MakeWav(kTrackSamples, 8000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = std::string("changing-") + std::to_string(&c - cases) + ".wav";
    const std::string path = WriteGameFile(name, MakeWav(kTrackSamples, 4000));
    int track = LoadSound(path.c_str(), 1, -1);
    ASSERT_GE(track, 0);
    ASSERT_EQ(PlaySound(track, kPlayLoop, 1), 0);
    const double before = Mix_GetMusicPosition(nullptr);
    c.change(dir_ / "MUSIC" / name, other);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool readOn = false;
    while (std::chrono::steady_clock::now() < limit) {
      if (Mix_PlayingMusic() == 0) break;
      if (Mix_GetMusicPosition(nullptr) >= before + 3.0) {
        readOn = true;
        break;
      }
      SDL_Delay(1);
    }
    EXPECT_TRUE(readOn || Mix_PlayingMusic() == 0) << "neither played on nor ended";
#ifdef __linux__
    // The stream reads the file itself: cut short, it ends where the file now does.
    EXPECT_EQ(readOn, !c.endsOnLinux);
#endif
    StopSound(track);
    EXPECT_EQ(DeleteSound(track), 0);
  }
  // The store still loads and plays tracks.
  int next = LoadSound(WriteGameFile("next.wav", MakeWav(kTrackSamples, 4000)).c_str(), 1, -1);
  ASSERT_GE(next, 0);
  EXPECT_EQ(PlaySound(next, kPlayLoop, 1), 0);
  EXPECT_EQ(sound::PlayingBuffers(next), 1);
}

}  // namespace
