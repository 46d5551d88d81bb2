// The headless backend: every platform operation with no window and no audio device, on a virtual
// clock, plus the harness that tests, tools and benchmarks drive it with.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/common/best_score.h"
#include "platform/common/game_files.h"
#include "platform/common/pad_bits.h"
#include "platform/common/paths.h"
#include "platform/common/sound.h"
#include "platform/headless/harness.h"
#include "platform/platform.h"
#include "platform/render/render.h"

namespace {

// Virtual time counts in 1/60000 s, so a refresh (1000/60 ms) and a millisecond are both whole
// ticks and thousands of flips add up without drift.
constexpr long long kTicksPerMs = 60;
constexpr long long kTicksPerRefresh = 1000;
constexpr long long kTicksPerSecond = 60000;
constexpr long long kDefaultWallBase = 1700000000;  // any fixed second keeps runs repeatable

struct Headless {
  bool windowClosed = false;
  bool initFails = false;
  bool keys[kScanCodeCount] = {};
  int padBits = 0;
  long long now = 0;
  long long frameStart = 0;  // the end of the last frame wait (FlipScreen's or WaitUntilMs')
  int flips = 0;
  int maxFrames = 0;
  long long wallBase = kDefaultWallBase;
  bool recordDraws = true;
  harness::FrameHook hook;
  harness::LoadHook loadHook;
  std::vector<harness::DrawRecord> draws;
  std::vector<harness::LoadRecord> loads;
  std::vector<harness::SoundRecord> sounds;
  std::vector<std::string> messageBoxes;
  std::unordered_map<int, std::string> imagePaths;
  std::string bestScoreFile;  // "": nothing is read or written
  best_score::Keeper bestScore;
};

Headless& H() {
  static Headless h;
  return h;
}

void OnDraw(const render::DrawEvent& e) {
  Headless& h = H();
  if (!h.recordDraws) return;
  harness::DrawRecord r{e, e.text != nullptr ? e.text : ""};
  r.render::DrawEvent::text = nullptr;  // the event's own pointer dies with the call
  h.draws.push_back(std::move(r));
}

// Lets a test act in the middle of a scene's loads, between two frames.
void CallLoadHook() {
  Headless& h = H();
  if (!h.loadHook) return;
  harness::LoadHook hook = h.loadHook;  // copies, so a hook may replace itself or clear the records
  const harness::LoadRecord record = h.loads.back();
  hook(record);
}

void OnImageLoad(const char* path, int handle) {
  Headless& h = H();
  h.loads.push_back({harness::LoadRecord::Image, path, handle, h.flips});
  if (handle != -1) h.imagePaths[handle] = path;
  CallLoadHook();
}

void OnSoundLoad(const char* path, int handle) {
  Headless& h = H();
  bool fromMemory = path == nullptr || *path == '\0';
  h.loads.push_back({fromMemory ? harness::LoadRecord::SoundFromMemory : harness::LoadRecord::Sound,
                     fromMemory ? std::string() : std::string(path), handle, h.flips});
  CallLoadHook();
}

void OnPlay(int handle, int playType, int result) {
  Headless& h = H();
  h.sounds.push_back({harness::SoundRecord::Play, handle, playType, result, h.flips});
}

void OnStop(int handle, int result) {
  Headless& h = H();
  h.sounds.push_back({harness::SoundRecord::Stop, handle, 0, result, h.flips});
}

// The records must be in place before the first load, even when a test runs a scene without
// PlatformInit.
struct ObserversInstaller {
  ObserversInstaller() {
    render::Observer r;
    r.onDraw = OnDraw;
    r.onLoad = OnImageLoad;
    render::SetObserver(r);
    sound::Observer s;
    s.onPlay = OnPlay;
    s.onStop = OnStop;
    s.onLoad = OnSoundLoad;
    sound::SetObserver(s);
  }
};

void InstallObservers() { static ObserversInstaller installer; }
// Also at start-up, so loads made before any harness call are recorded too.
const bool kObserversInstalled = (InstallObservers(), true);

void AdvanceTo(long long ticks) {
  Headless& h = H();
  if (ticks > h.now) h.now = ticks;
}

}  // namespace

// ---- platform.h ------------------------------------------------------------------------------
int SetLogOutput(int) { return 0; }
int SetWindowTitle(const char*) { return 0; }
int ChangeWindowMode(int) { return 0; }
int SetScreenMode(int width, int height, int, int) {
  return (width == kScreenWidth && height == kScreenHeight) ? 0 : -1;
}

int PlatformInit() {
  InstallObservers();
  if (H().initFails) return -1;
  game_files::ReturnLargeBlocksWhenFreed();
  render::Init();
  sound::Init(false);  // silence is fine: a failed mixer only makes every sound -1
  return 0;
}

int PlatformEnd() {
  H().bestScore.Check();
  H().bestScore.Stop();
  sound::Shutdown();
  render::Shutdown();
  return 0;
}

// As in the real window: the frame is shown at once, then the wait until one refresh after the
// frame began.
int FlipScreen() {
  InstallObservers();
  Headless& h = H();
  render::EndFrame();
  ++h.flips;
  sound::FrameShown();
  h.bestScore.Check();
  if (h.hook) {
    // A copy, so a hook may replace itself.
    harness::FrameHook hook = h.hook;
    hook(h.flips);
  }
  if (h.maxFrames > 0 && h.flips >= h.maxFrames) h.windowClosed = true;
  h.draws.clear();
  AdvanceTo(h.frameStart + kTicksPerRefresh);
  h.frameStart = h.now;
  return 0;
}

int ProcessMessage() { return H().windowClosed ? -1 : 0; }

int WaitMs(int ms) {
  Headless& h = H();
  if (h.windowClosed) return -1;
  AdvanceTo(h.now + std::max(0, ms) * kTicksPerMs);
  return 0;
}

int GetTimeMs() { return static_cast<int>(H().now / kTicksPerMs); }

void WaitUntilMs(int deadlineMs) {
  AdvanceTo(static_cast<long long>(deadlineMs) * kTicksPerMs);
  H().frameStart = H().now;
}

long long GetWallSeconds() {
  Headless& h = H();
  return h.wallBase + h.now / kTicksPerSecond;
}

int CheckKey(int scanCode) {
  if (scanCode < 0 || scanCode >= kScanCodeCount) return 0;
  return H().keys[scanCode] ? 1 : 0;
}

int GetPadInput(int) { return FoldPadBits(H().keys, H().padBits); }

// Only with a file named by the harness (the runner's --best-score): otherwise the game's start
// value stays, and nothing is read or written.
void KeepBestScore(int* best) {
  Headless& h = H();
  if (!h.bestScoreFile.empty()) h.bestScore.Start(h.bestScoreFile, best);
}

int ShowMessageBox(const char* utf8Caption, const char* utf8Text) {
  std::string line = std::string(utf8Caption ? utf8Caption : "") + ": " + (utf8Text ? utf8Text : "");
  std::fprintf(stderr, "[message box] %s\n", line.c_str());
  H().messageBoxes.push_back(std::move(line));
  return 0;
}

// ---- harness.h ---------------------------------------------------------------------------------
namespace harness {

void Reset() {
  InstallObservers();
  Headless& h = H();
  h.windowClosed = false;
  h.initFails = false;
  std::fill(std::begin(h.keys), std::end(h.keys), false);
  h.padBits = 0;
  h.now = 0;
  h.frameStart = 0;
  h.flips = 0;
  h.maxFrames = 0;
  h.wallBase = kDefaultWallBase;
  h.recordDraws = true;
  render::SetDrawPixels(true);
  h.hook = nullptr;
  h.loadHook = nullptr;
  h.bestScoreFile.clear();
  h.bestScore.Stop();
  ClearRecords();
}

void SetBestScoreFile(const std::string& path) { H().bestScoreFile = path; }

void SetFrameHook(FrameHook hook) { H().hook = std::move(hook); }
void SetLoadHook(LoadHook hook) { H().loadHook = std::move(hook); }

void SetPad(int bits) { H().padBits = bits; }

void SetKey(int scanCode, bool down) {
  if (scanCode >= 0 && scanCode < kScanCodeCount) H().keys[scanCode] = down;
}

void ReleaseAllKeys() {
  std::fill(std::begin(H().keys), std::end(H().keys), false);
  H().padBits = 0;
}

void CloseWindow() { H().windowClosed = true; }
bool WindowClosed() { return H().windowClosed; }
void SetInitFails(bool fails) { H().initFails = fails; }
void SetMaxFrames(int frames) { H().maxFrames = frames; }

int FlipCount() { return H().flips; }
double VirtualTimeMs() { return static_cast<double>(H().now) / kTicksPerMs; }
void SetWallClockBase(long long seconds) { H().wallBase = seconds; }

void SetDrawPixels(bool on) { render::SetDrawPixels(on); }

void SetRecordDraws(bool on) {
  H().recordDraws = on;
  if (!on) H().draws.clear();
}

const std::vector<DrawRecord>& FrameDraws() { return H().draws; }
const std::vector<LoadRecord>& Loads() { return H().loads; }
const std::vector<SoundRecord>& Sounds() { return H().sounds; }
int TracksCutShort() { return sound::TracksCutShort(); }

long StatusKiB(const char* field) {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (f == nullptr) return -1;
  char line[256];
  long kib = -1;
  const size_t n = std::strlen(field);
  while (std::fgets(line, sizeof line, f) != nullptr) {
    if (std::strncmp(line, field, n) == 0) kib = std::strtol(line + n, nullptr, 10);
  }
  std::fclose(f);
  return kib;
}

HeldMemory Held() {
  HeldMemory m{};
  sound::BytesHeld(&m.effectSamples, &m.musicFiles);
  render::BytesHeld(&m.pictures, &m.turnedCopies, &m.framebuffer);
  return m;
}
const std::vector<std::string>& MessageBoxes() { return H().messageBoxes; }

void ClearRecords() {
  Headless& h = H();
  h.draws.clear();
  h.loads.clear();
  h.sounds.clear();
  h.messageBoxes.clear();
}

std::string ImagePath(int handle) {
  auto it = H().imagePaths.find(handle);
  return it == H().imagePaths.end() ? std::string() : it->second;
}

const uint32_t* Framebuffer() { return render::Pixels(); }

bool SaveFramebufferPng(const std::string& file) { return render::SavePng(file.c_str()); }

}  // namespace harness
