// Renders sound files through the SDL2_mixer the build links, with the game's mixing parameters
// (44100 Hz, signed 16-bit stereo, 1024-sample buffers, channels and music at half level), and
// writes the mixed samples, so that two builds (the game's own static SDL2_mixer and the system's)
// can be compared byte for byte (scripts/mixer-compare).
//
// Each file plays alone, one after the other: a sound that lasts longer than ten seconds as a track
// (the mixer's music stream, for the seconds given), a shorter one as an effect (decoded whole and
// played on a channel until it ends). A .lzs file is unpacked first, as the game does. Everything
// is started and stopped from the mixer's own post-mix callback, between two buffers, so the output
// does not depend on timing: run it with SDL's disk audio driver without delay for speed.
//
// Usage: SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null SDL_DISKAUDIODELAY=0
//        mixer_render OUT_FILE TRACK_SECONDS FILE...
//        (OUT_FILE: the raw samples; standard output: one line per file with its bytes)
#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "audio/lzs.h"

namespace {

constexpr int kFrequency = 44100;
constexpr int kChunkSamples = 1024;
constexpr double kLongestEffectSeconds = 10.0;
constexpr int kMostEffectBuffers = 60 * kFrequency / kChunkSamples;  // an effect that never ends

struct Item {
  std::string name;
  std::vector<uint8_t> image;
  Mix_Music* music = nullptr;
  Mix_Chunk* chunk = nullptr;
  size_t bytes = 0;
};

std::vector<Item> items;
std::vector<uint8_t> rendered;
int trackBuffers = 0;
size_t current = 0;
int buffersLeft = 0;
bool started = false;
std::atomic<bool> done{false};

bool ReadFile(const char* path, std::vector<uint8_t>* out) {
  std::FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return false;
  uint8_t buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out->insert(out->end(), buffer, buffer + n);
  std::fclose(f);
  return true;
}

bool Unpack(std::vector<uint8_t>* image) {
  if (image->size() < kLzsHeaderSize) return false;
  const LzsHeader header = ReadLzsHeader(image->data());
  std::vector<uint8_t> out(header.unpackedSize);
  if (UnpackCompressedData(image->data(), image->size(), out.data(), out.size()) < 0) return false;
  *image = std::move(out);
  return true;
}

void Start(Item& item) {
  if (item.music != nullptr) {
    Mix_PlayMusic(item.music, 0);
    buffersLeft = trackBuffers;
  } else {
    Mix_PlayChannel(0, item.chunk, 0);
    buffersLeft = kMostEffectBuffers;
  }
}

// Called by the mixer after each buffer is mixed: keeps the buffer of the file that plays, and
// moves on to the next file once its time is up or the effect has ended.
void AfterMix(void*, Uint8* stream, int len) {
  if (done.load()) return;
  if (started) {
    rendered.insert(rendered.end(), stream, stream + len);
    items[current].bytes += static_cast<size_t>(len);
    --buffersLeft;
    const bool ended = items[current].music == nullptr ? Mix_Playing(0) == 0 : Mix_PlayingMusic() == 0;
    if (buffersLeft > 0 && !ended) return;
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    ++current;
  }
  if (current == items.size()) {
    done.store(true);
    return;
  }
  started = true;
  Start(items[current]);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s OUT_FILE TRACK_SECONDS FILE...\n", argv[0]);
    return 2;
  }
  trackBuffers = static_cast<int>(std::atof(argv[2]) * kFrequency / kChunkSamples);
  if (SDL_Init(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
  if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, 2, kChunkSamples, nullptr, 0) != 0) {
    std::fprintf(stderr, "Mix_OpenAudioDevice: %s\n", Mix_GetError());
    return 1;
  }
  Mix_AllocateChannels(8);
  Mix_Volume(-1, MIX_MAX_VOLUME / 2);
  Mix_VolumeMusic(MIX_MAX_VOLUME / 2);
  items.reserve(static_cast<size_t>(argc - 3));
  for (int i = 3; i < argc; ++i) {
    Item item;
    item.name = argv[i];
    if (!ReadFile(argv[i], &item.image)) {
      std::fprintf(stderr, "%s: cannot read\n", argv[i]);
      return 1;
    }
    const size_t dot = item.name.rfind('.');
    if (dot != std::string::npos && item.name.compare(dot, std::string::npos, ".lzs") == 0 && !Unpack(&item.image)) {
      std::fprintf(stderr, "%s: cannot unpack\n", argv[i]);
      return 1;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(item.image.data(), static_cast<int>(item.image.size()));
    item.music = Mix_LoadMUS_RW(rw, 1);
    if (item.music == nullptr) {
      std::fprintf(stderr, "%s: %s\n", argv[i], Mix_GetError());
      return 1;
    }
    if (Mix_MusicDuration(item.music) <= kLongestEffectSeconds) {
      Mix_FreeMusic(item.music);
      item.music = nullptr;
      item.chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(item.image.data(), static_cast<int>(item.image.size())), 1);
      if (item.chunk == nullptr) {
        std::fprintf(stderr, "%s: %s\n", argv[i], Mix_GetError());
        return 1;
      }
    }
    items.push_back(std::move(item));
  }
  Mix_SetPostMix(AfterMix, nullptr);
  while (!done.load()) SDL_Delay(5);
  Mix_SetPostMix(nullptr, nullptr);
  Mix_CloseAudio();

  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr || std::fwrite(rendered.data(), 1, rendered.size(), out) != rendered.size() || std::fclose(out) != 0) {
    std::fprintf(stderr, "%s: cannot write\n", argv[1]);
    return 1;
  }
  for (const Item& item : items) {
    std::printf("%s: %zu bytes (%s)\n", item.name.c_str(), item.bytes, item.music != nullptr ? "track" : "effect");
    if (item.music != nullptr) Mix_FreeMusic(item.music);
    if (item.chunk != nullptr) Mix_FreeChunk(item.chunk);
  }
  Mix_Quit();
  SDL_Quit();
  return 0;
}
