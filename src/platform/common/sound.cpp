// The sound store behind the sound handles. Effects are decoded whole by SDL2_mixer at load, each
// handle owning a few play buffers that map onto mixer channels while they play. Tracks (the long
// sounds: music) are decoded while they play, on the mixer's one music stream: from their file,
// kept open, or (loaded from memory, or in the browser) from their file image. The mix is made at
// half level and brought back by a limiter, so it never clips.
#include "platform/common/sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/common/game_files.h"
#include "platform/common/limiter.h"
#include "platform/common/paths.h"
#include "platform/common/sound_probe.h"
#include "platform/platform.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>

// The system's SDL2_mixer decodes MP3s with libmpg123, which writes its warnings and errors about a
// damaged stream (a single frame, a change of sample rate, bytes between frames...) straight to
// standard error, and SDL2_mixer gives no way to quiet it. The game is the program that links both:
// its own mpg123_new stands in for the library's for every caller, makes the handle through the
// library's and sets the library's own quiet flag on it. The stream is decoded as before; what the
// game says of a file it cannot play is its own one line.
extern "C" __attribute__((visibility("default"))) void* mpg123_new(const char* decoder, int* error) {
  using NewFn = void* (*)(const char*, int*);
  using ParamFn = int (*)(void*, int, long, double);
  static const auto makeHandle = reinterpret_cast<NewFn>(dlsym(RTLD_NEXT, "mpg123_new"));
  static const auto setParam = reinterpret_cast<ParamFn>(dlsym(RTLD_NEXT, "mpg123_param"));
  if (makeHandle == nullptr) {
    if (error != nullptr) *error = -1;  // MPG123_ERR
    return nullptr;
  }
  void* handle = makeHandle(decoder, error);
  constexpr int kAddFlags = 2;      // MPG123_ADD_FLAGS
  constexpr long kQuiet = 0x20;     // MPG123_QUIET
  if (handle != nullptr && setParam != nullptr) setParam(handle, kAddFlags, kQuiet, 0.0);
  return handle;
}
#endif

namespace {

// The driver of a silent device: SDL's dummy driver, which runs on a thread of its own; in
// WebAssembly (no threads here) the browser's own driver, to which the node programs give a silent
// device (web/node-audio.js).
#ifdef __EMSCRIPTEN__
constexpr const char* kSilentDriver = "emscripten";
#else
constexpr const char* kSilentDriver = "dummy";
#endif

constexpr int kMixFrequency = 44100;
constexpr int kMixChannels = 2;           // stereo
constexpr int kMixChunkSize = 1024;       // samples per device callback
constexpr int kStartChannels = 64;        // mixer channels; more are added if every one is busy
constexpr int kMostChannels = 1024;
constexpr int kMostBuffers = 64;          // play buffers one handle may have
// A sound longer than this is a track: it streams. Effects last a second or two, music a minute.
constexpr double kLongestEffectSeconds = 10.0;
// Every channel and the music stream are mixed at half level; the limiter on the final mix
// doubles it back.
constexpr int kHalfVolume = MIX_MAX_VOLUME / 2;

// One loaded sound: an effect's decoded samples, or a track's file image with the stream that
// decodes it while it plays. Loads of the same file share it while any of them lives, since a
// stage that is retried loads its music again before it lets the old handle go.
struct Decoded {
  Mix_Chunk* chunk = nullptr;  // an effect
  Mix_Music* music = nullptr;  // a track, reading its file, or `image`, which must outlive it
  std::vector<uint8_t> image;
  size_t fileBytes = 0;        // a track that streams from its file: the bytes it reads of it
  int refs = 0;
  std::string key;  // host path; empty when loaded from memory (never shared)
  // The last play of an effect once (not looped): in which frame, and by which handle and buffer.
  unsigned onceFrame = 0;
  int onceHandle = -1;
  int onceBuffer = -1;
};

struct Sound {
  Decoded* data = nullptr;
  std::vector<int> channels;  // mixer channel each play buffer last started on, or -1
  int next = 0;               // play buffer the next PlaySound takes
};

// Who last started a mixer channel: a channel that finished on its own may since have been taken
// by another sound, so a buffer halts "its" channel only while it still owns it.
struct ChannelOwner {
  int handle = -1;
  int buffer = -1;
};

bool opened = false;
bool openedForHeadless = false;  // opened on the dummy driver for the headless backend
int nextHandle = 1;  // handles are never reused within a run, so a stale one stays invalid
std::unordered_map<int, Sound> sounds;
std::map<std::string, Decoded*> sharedByPath;
std::vector<ChannelOwner> owners;
// The handle whose track is on the music stream (it may have ended on its own since), or -1.
int trackOwner = -1;
int tracksCutShort = 0;
sound::Observer observer;
sound::Limiter limiter(kMixFrequency);
unsigned framesShown = 0;

// The player's volume over the limited mix, in 1/65536: at full (the default) the mix is left
// exactly as the limiter gives it.
constexpr int kFullGain = 65536;
std::atomic<int> masterGain{kFullGain};

// Runs on the audio thread after the mixer has added up every channel and the music stream.
void LimitMix(void* /*unused*/, Uint8* stream, int bytes) {
  auto* samples = reinterpret_cast<int16_t*>(stream);
  const int frames = bytes / static_cast<int>(kMixChannels * sizeof(int16_t));
  limiter.Process(samples, frames);
  const int gain = masterGain.load(std::memory_order_relaxed);
  if (gain == kFullGain) return;
  for (int i = 0; i < frames * static_cast<int>(kMixChannels); ++i) {
    samples[i] = static_cast<int16_t>((samples[i] * gain + kFullGain / 2) >> 16);
  }
}

// Sets the number of mixer channels; new ones come at full volume, so every one is set again.
void AllocateChannels(int count) {
  const int made = Mix_AllocateChannels(count);
  Mix_Volume(-1, kHalfVolume);
  owners.resize(static_cast<size_t>(made));
}

// Only what the game ships is handed to the mixer (see sound_probe): WAV, Ogg Vorbis and MP3.
// Gives the kind, or MUS_NONE.
Mix_MusicType SupportedAudioType(const uint8_t* d, size_t size) {
  if (!sound_probe::LooksLikeSupportedAudio(d, size)) return MUS_NONE;
  if (std::memcmp(d, "RIFF", 4) == 0) return MUS_WAV;
  if (std::memcmp(d, "OggS", 4) == 0) return MUS_OGG;
  return MUS_MP3;
}

// A part of an open file read as a stream of its own: the bytes [begin, begin + size) of it (an MP3
// without its tags), read as a stream over memory reads (a seek outside stays at the nearest end).
// The file is the one the load read, kept open: a file that is since replaced, deleted or written
// over only gives the stream other bytes, or fewer (a short read ends it), which the decoders take
// as they take a damaged file.
struct FileRegion {
  std::FILE* file;
  long begin;
  long size;
  long at = 0;
};

FileRegion* RegionOf(SDL_RWops* rw) { return static_cast<FileRegion*>(rw->hidden.unknown.data1); }

Sint64 RegionSize(SDL_RWops* rw) { return RegionOf(rw)->size; }

Sint64 RegionSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  FileRegion* r = RegionOf(rw);
  Sint64 to = offset;
  if (whence == RW_SEEK_CUR) {
    to += r->at;
  } else if (whence == RW_SEEK_END) {
    to += r->size;
  } else if (whence != RW_SEEK_SET) {
    return SDL_SetError("unknown seek");
  }
  r->at = static_cast<long>(std::clamp<Sint64>(to, 0, r->size));
  return r->at;
}

size_t RegionRead(SDL_RWops* rw, void* into, size_t size, size_t count) {
  FileRegion* r = RegionOf(rw);
  if (size == 0 || count == 0) return 0;
  const size_t left = static_cast<size_t>(r->size - r->at);
  const size_t want = std::min(left / size < count ? left : size * count, left);
  if (want == 0 || std::fseek(r->file, r->begin + r->at, SEEK_SET) != 0) return 0;
  const size_t got = std::fread(into, 1, want, r->file);
  if (got < want) std::clearerr(r->file);  // a file cut short since: this read ends the stream
  r->at += static_cast<long>(got);
  return got / size;
}

size_t RegionWrite(SDL_RWops* /*rw*/, const void* /*from*/, size_t /*size*/, size_t /*count*/) {
  SDL_SetError("a sound file is read only");
  return 0;
}

int RegionClose(SDL_RWops* rw) {
  FileRegion* r = RegionOf(rw);
  std::fclose(r->file);
  delete r;
  SDL_FreeRW(rw);
  return 0;
}

// A stream over bytes [begin, begin + size) of the file, which it closes when it is closed; nullptr
// (the file closed) when none can be made.
SDL_RWops* OpenFileRegion(std::FILE* file, size_t begin, size_t size) {
  SDL_RWops* rw = SDL_AllocRW();
  if (rw == nullptr) {
    std::fclose(file);
    return nullptr;
  }
  rw->size = RegionSize;
  rw->seek = RegionSeek;
  rw->read = RegionRead;
  rw->write = RegionWrite;
  rw->close = RegionClose;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = new FileRegion{file, static_cast<long>(begin), static_cast<long>(size)};
  return rw;
}

// Opens a stream over a sound (its file image, or its file) when it holds a track; nullptr for a
// short sound or one the stream reader cannot open. tooLongForWhole: its frames decode to more than
// a sound decoded whole may hold, so it streams even when its header claims a short sound. The
// stream goes with the track, or at once when there is none.
Mix_Music* OpenTrack(SDL_RWops* rw, Mix_MusicType type, bool tooLongForWhole) {
  if (rw == nullptr) return nullptr;
  Mix_Music* music = Mix_LoadMUSType_RW(rw, type, 1);
  if (music != nullptr && !tooLongForWhole && Mix_MusicDuration(music) <= kLongestEffectSeconds) {
    Mix_FreeMusic(music);
    music = nullptr;
  }
  return music;
}

Mix_Chunk* DecodeWhole(const std::vector<uint8_t>& image) {
  SDL_RWops* rw = SDL_RWFromConstMem(image.data(), static_cast<int>(image.size()));
  if (rw == nullptr) return nullptr;
  Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
  if (chunk != nullptr && (chunk->alen == 0 || chunk->alen > sound_probe::kMostDecodedBytes)) {
    // Nothing to play (a header without samples counts as a broken file), or more than a sound
    // may hold after all.
    Mix_FreeChunk(chunk);
    chunk = nullptr;
  }
  return chunk;
}

// What a file image that is no sound the game plays is, in plain words.
std::string NotASound(const std::vector<uint8_t>& image) {
  if (image.empty()) return "an empty file";
  if (image.size() >= 4 && std::memcmp(image.data(), "RIFF", 4) == 0) return "a damaged or unusual WAV sound";
  if (image.size() >= 4 && std::memcmp(image.data(), "OggS", 4) == 0) return "a damaged or unusual Ogg Vorbis sound";
  return "not a WAV, Ogg Vorbis or MP3 sound";
}

// A track streams from its file when it was read from one (`file`, the stream that read `image`,
// which Load closes in every case) and else keeps the file image and streams from it; an effect is
// decoded whole and the image let go. An MP3 is given to the mixer without its tags (see
// sound_probe). nullptr, with *problem saying why, when the image is no sound the game plays, or
// longer than a sound may be: read from its headers before anything is decoded, so a long file
// costs no time.
struct CloseFile {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

Decoded* Load(std::vector<uint8_t>&& image, std::string* problem, std::FILE* file = nullptr) {
  std::unique_ptr<std::FILE, CloseFile> readFrom(file);
  if (!opened) return nullptr;  // no sound at all: not the file's fault, nothing to say
  const Mix_MusicType type = SupportedAudioType(image.data(), image.size());
  if (type == MUS_NONE) {
    *problem = NotASound(image);
    return nullptr;
  }
  size_t begin = 0;  // the sound's bytes in its file
  size_t end = image.size();
  if (type == MUS_MP3) {
    if (!sound_probe::Mp3WithoutTags(image.data(), image.size(), &begin, &end)) {
      *problem = "a damaged MP3 sound: a broken tag, or no frame";
      return nullptr;
    }
    image.resize(end);  // the game's own files have no tags: nothing moves
    image.erase(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(begin));
  }
  const uint64_t decoded = sound_probe::DecodedBytesBound(image.data(), image.size(), kMixFrequency, kMixChannels);
  if (decoded > sound_probe::kMostTrackBytes) {
    *problem = "longer than ten minutes, the longest sound the game plays";
    return nullptr;
  }
  auto* d = new Decoded;
  const bool tooLongForWhole = decoded > sound_probe::kMostDecodedBytes;
  // Its file, when it may last longer than an effect (the bound from its headers says so): a short
  // sound, found short by the stream reader, is decoded whole from the image below.
  constexpr uint64_t kEffectBytes = static_cast<uint64_t>(kLongestEffectSeconds * kMixFrequency) * kMixChannels * 2;
  if (readFrom != nullptr && decoded > kEffectBytes) {
    d->music = OpenTrack(OpenFileRegion(readFrom.release(), begin, end - begin), type, tooLongForWhole);
    if (d->music != nullptr) d->fileBytes = end - begin;
  }
  if (d->music == nullptr) {
    d->image = std::move(image);
    d->music = OpenTrack(SDL_RWFromConstMem(d->image.data(), static_cast<int>(d->image.size())), type, tooLongForWhole);
  }
  if (d->music == nullptr) {
    if (!tooLongForWhole) d->chunk = DecodeWhole(d->image);
    std::vector<uint8_t>().swap(d->image);
  }
  if (d->music == nullptr && d->chunk == nullptr) {
    delete d;
    *problem = "a damaged sound (it cannot be decoded, or holds no sound)";
    return nullptr;
  }
  return d;
}

void FreeDecoded(Decoded* d) {
  if (d->music != nullptr) Mix_FreeMusic(d->music);  // halts the stream if it is playing it
  if (d->chunk != nullptr) Mix_FreeChunk(d->chunk);  // halts any channel still playing it
  delete d;
}

int AddSound(Decoded* data, int bufferCount) {
  if (bufferCount < 1) bufferCount = 1;
  if (bufferCount > kMostBuffers) bufferCount = kMostBuffers;
  int handle = nextHandle++;
  Sound& s = sounds[handle];
  s.data = data;
  s.channels.assign(static_cast<size_t>(bufferCount), -1);
  s.next = 0;
  return handle;
}

// Every loaded sound once, however many handles share it.
std::vector<Decoded*> AllDecoded() {
  std::vector<Decoded*> all;
  for (const auto& entry : sounds) {
    Decoded* d = entry.second.data;
    if (std::find(all.begin(), all.end(), d) == all.end()) all.push_back(d);
  }
  return all;
}

void Release(Decoded* data) {
  if (--data->refs > 0) return;
  if (!data->key.empty()) sharedByPath.erase(data->key);
  FreeDecoded(data);
}

bool Owns(int channel, int handle, int buffer) {
  return channel >= 0 && channel < static_cast<int>(owners.size()) &&
         owners[static_cast<size_t>(channel)].handle == handle &&
         owners[static_cast<size_t>(channel)].buffer == buffer;
}

void HaltBuffer(int handle, Sound& s, int buffer) {
  int& channel = s.channels[static_cast<size_t>(buffer)];
  if (Owns(channel, handle, buffer)) {
    Mix_HaltChannel(channel);
    owners[static_cast<size_t>(channel)] = ChannelOwner{};
  }
  channel = -1;
}

void HaltAllBuffers(int handle, Sound& s) {
  if (s.data->music != nullptr) {
    if (trackOwner == handle) {
      Mix_HaltMusic();
      trackOwner = -1;
    }
    return;
  }
  for (int b = 0; b < static_cast<int>(s.channels.size()); ++b) HaltBuffer(handle, s, b);
}

// The mixer has one music stream: a track started while another sounds cuts that one off. The
// game never needs two at once; the count lets the checks prove it.
void PlayTrack(int handle, Sound& s, int playType) {
  if (trackOwner != -1 && Mix_PlayingMusic() != 0) ++tracksCutShort;
  Mix_HaltMusic();
  trackOwner = Mix_PlayMusic(s.data->music, playType == kPlayLoop ? -1 : 0) == 0 ? handle : -1;
}

// Starts the chunk on a free channel, adding channels when every one is busy.
int StartOnFreeChannel(Mix_Chunk* chunk, int loops) {
  for (;;) {
    int channel = Mix_PlayChannel(-1, chunk, loops);
    if (channel >= 0) return channel;
    int count = Mix_AllocateChannels(-1);
    bool allBusy = Mix_Playing(-1) >= count;
    if (!allBusy || count >= kMostChannels) return -1;
    AllocateChannels(count * 2);
  }
}

// An effect the game plays again in the same frame (two coins taken at once, a firework for each
// burst in the air) would start on the very sample of the copy already started and only add up to
// twice its level: the copy that is already sounding stands for both.
bool StartedThisFrame(const Decoded* d, int playType) {
  if (playType == kPlayLoop || d->onceHandle < 0) return false;
  if (d->onceFrame != framesShown) return false;
  auto found = sounds.find(d->onceHandle);
  if (found == sounds.end() || found->second.data != d) return false;
  const int channel = found->second.channels[static_cast<size_t>(d->onceBuffer)];
  return Owns(channel, d->onceHandle, d->onceBuffer) && Mix_Playing(channel) != 0;
}

bool OpenMixer() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  limiter.Reset();  // no device, so no audio thread, touches it now
  // Fixed format: SDL converts for the device, so every device decodes to the same samples.
  if (Mix_OpenAudioDevice(kMixFrequency, AUDIO_S16SYS, kMixChannels, kMixChunkSize, nullptr, 0) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_VolumeMusic(kHalfVolume);  // opening the device sets it to full
  Mix_SetPostMix(LimitMix, nullptr);
  return true;
}

void CloseDevice() {
  Mix_HaltMusic();
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  opened = false;
}

}  // namespace

namespace sound {

bool Init(bool realDevice) {
  if (opened && openedForHeadless && !realDevice) {
    // The headless backend starts and ends many times in one test run; its silent device stays
    // open in between (closing the dummy driver costs tens of milliseconds each time).
    Shutdown();
    AllocateChannels(kStartChannels);
    tracksCutShort = 0;
    return true;
  }
  if (opened) CloseDevice();
  openedForHeadless = !realDevice;
  Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
  if (realDevice) {
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);  // whatever the user's environment asks for
    opened = OpenMixer();
  }
  if (!opened) {
    // No device (or none wanted): a silent driver still decodes and "plays", so the game runs
    // silent rather than losing the sounds whose absence it treats as an error.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, kSilentDriver, SDL_HINT_OVERRIDE);
    opened = OpenMixer();
  }
  if (!opened) {
    Mix_Quit();
    return false;
  }
  owners.clear();
  AllocateChannels(kStartChannels);
  tracksCutShort = 0;
  return true;
}

void Shutdown() {
  if (opened) {
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
  }
  for (Decoded* d : AllDecoded()) FreeDecoded(d);
  sounds.clear();
  trackOwner = -1;
  sharedByPath.clear();
  owners.clear();
  if (opened && !openedForHeadless) CloseDevice();
}

void Pause(bool paused) {
  if (!opened) return;
  if (paused) {
    Mix_Pause(-1);
    Mix_PauseMusic();
  } else {
    Mix_Resume(-1);
    Mix_ResumeMusic();
  }
}

void FrameShown() { ++framesShown; }

void SetMasterGain(double gain) {
  const double clamped = gain < 0 ? 0 : gain > 1 ? 1 : gain;
  masterGain.store(static_cast<int>(clamped * kFullGain + 0.5), std::memory_order_relaxed);
}

void SetObserver(const Observer& o) { observer = o; }

int PlayingBuffers(int handle) {
  auto found = sounds.find(handle);
  if (found == sounds.end()) return -1;
  const Sound& s = found->second;
  if (s.data->music != nullptr) return trackOwner == handle && Mix_PlayingMusic() != 0 ? 1 : 0;
  int playing = 0;
  for (int b = 0; b < static_cast<int>(s.channels.size()); ++b) {
    int channel = s.channels[static_cast<size_t>(b)];
    if (Owns(channel, handle, b) && Mix_Playing(channel) != 0) ++playing;
  }
  return playing;
}

const void* DecodedSamples(int handle, unsigned* bytes) {
  if (bytes != nullptr) *bytes = 0;
  auto found = sounds.find(handle);
  if (found == sounds.end()) return nullptr;
  const Mix_Chunk* chunk = found->second.data->chunk;
  if (chunk == nullptr) return nullptr;
  if (bytes != nullptr) *bytes = chunk->alen;
  return chunk->abuf;
}

const void* StreamedImage(int handle, unsigned* bytes) {
  if (bytes != nullptr) *bytes = 0;
  auto found = sounds.find(handle);
  if (found == sounds.end() || found->second.data->music == nullptr || found->second.data->fileBytes != 0) {
    return nullptr;
  }
  if (bytes != nullptr) *bytes = static_cast<unsigned>(found->second.data->image.size());
  return found->second.data->image.data();
}

const void* StreamedTrack(int handle, unsigned* bytes, bool* fromFile) {
  if (bytes != nullptr) *bytes = 0;
  if (fromFile != nullptr) *fromFile = false;
  auto found = sounds.find(handle);
  if (found == sounds.end() || found->second.data->music == nullptr) return nullptr;
  const Decoded* d = found->second.data;
  if (bytes != nullptr) *bytes = static_cast<unsigned>(d->fileBytes != 0 ? d->fileBytes : d->image.size());
  if (fromFile != nullptr) *fromFile = d->fileBytes != 0;
  return d;
}

int TracksCutShort() { return tracksCutShort; }

void BytesHeld(size_t* effectSamples, size_t* musicFiles) {
  *effectSamples = *musicFiles = 0;
  for (const Decoded* d : AllDecoded()) {
    if (d->chunk != nullptr) *effectSamples += d->chunk->alen;
    *musicFiles += d->image.size();
  }
}

}  // namespace sound

int LoadSound(const char* path, int bufferCount, int /*reuseHandle*/) {
  int handle = -1;
  if (path != nullptr && opened) {
    std::string key = HostPath(path);  // "./MUSIC/d.mp3" and "MUSIC/d.mp3" are the same file
    auto found = sharedByPath.find(key);
    if (found != sharedByPath.end()) {
      ++found->second->refs;
      handle = AddSound(found->second, bufferCount);
    } else {
      std::vector<uint8_t> file;
      std::string whyNot;
      // A track streams from the file the load read. In the browser, whose files are in memory
      // already, and on Windows, where a file that is open cannot be removed or replaced (the
      // game would lock its own files while it runs), it streams from its image.
      std::FILE* readFrom = nullptr;
#if defined(__EMSCRIPTEN__) || defined(_WIN32)
      std::FILE** keepOpen = nullptr;
#else
      std::FILE** keepOpen = &readFrom;
#endif
      Decoded* d = game_files::Read(key, game_files::Kind::Sound, file, &whyNot, keepOpen)
                       ? Load(std::move(file), &whyNot, readFrom)
                       : nullptr;
      if (d != nullptr) {
        d->refs = 1;
        d->key = key;
        sharedByPath[key] = d;
        handle = AddSound(d, bufferCount);
      } else if (!whyNot.empty()) {
        game_files::Skipped(key, whyNot);
      }
    }
  }
  if (observer.onLoad) observer.onLoad(path != nullptr ? path : "", handle);
  return handle;
}

int LoadNamedSoundFromMemory(const void* data, int size, const char* name) {
  int handle = -1;
  std::string whyNot = "an empty file";
  if (data != nullptr && size > 0) {
    // The caller may free its data at once: a track streams from the store's own copy.
    const auto* bytes = static_cast<const uint8_t*>(data);
    whyNot.clear();
    Decoded* d = Load(std::vector<uint8_t>(bytes, bytes + size), &whyNot);
    if (d != nullptr) {
      d->refs = 1;
      handle = AddSound(d, 1);
    }
  }
  if (handle == -1 && name != nullptr && !whyNot.empty()) game_files::Skipped(HostPath(name), whyNot);
  if (observer.onLoad) observer.onLoad("", handle);
  return handle;
}

int LoadSoundFromMemory(const void* data, int size, int /*reuseHandle*/) {
  return LoadNamedSoundFromMemory(data, size, nullptr);
}

int PlaySound(int sound, int playType, int /*fromStart*/) {
  int result = -1;
  auto found = sounds.find(sound);
  if (found != sounds.end()) {
    Sound& s = found->second;
    if (s.data->music != nullptr) {
      PlayTrack(sound, s, playType);
    } else {
      int buffer = s.next;
      s.next = (s.next + 1) % static_cast<int>(s.channels.size());
      HaltBuffer(sound, s, buffer);
      if (!StartedThisFrame(s.data, playType)) {
        int channel = StartOnFreeChannel(s.data->chunk, playType == kPlayLoop ? -1 : 0);
        if (channel >= 0) {
          owners[static_cast<size_t>(channel)] = ChannelOwner{sound, buffer};
          s.channels[static_cast<size_t>(buffer)] = channel;
          if (playType != kPlayLoop) {
            s.data->onceFrame = framesShown;
            s.data->onceHandle = sound;
            s.data->onceBuffer = buffer;
          }
        }
      }
    }
    // The handle is good even when every mixer channel is busy: the play is dropped, not failed.
    result = 0;
  }
  if (observer.onPlay) observer.onPlay(sound, playType, result);
  return result;
}

int StopSound(int sound) {
  int result = -1;
  auto found = sounds.find(sound);
  if (found != sounds.end()) {
    HaltAllBuffers(sound, found->second);
    result = 0;
  }
  if (observer.onStop) observer.onStop(sound, result);
  return result;
}

int DeleteSound(int sound) {
  auto found = sounds.find(sound);
  if (found == sounds.end()) return -1;
  HaltAllBuffers(sound, found->second);
  Decoded* d = found->second.data;
  sounds.erase(found);
  Release(d);
  return 0;
}
