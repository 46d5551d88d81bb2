// The real backend: an SDL2 window that shows the software framebuffer, the message pump with the
// pause in the background, the OS clocks and frame pacing, and the system message box.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>

#include "platform/common/sound.h"
#include "platform/platform.h"
#include "platform/render/render.h"
#include "platform/sdl/input.h"

namespace {

// One display refresh at the rate the game asks for; flips never come closer together than this,
// whatever the display does (vertical-blank waits are often unavailable or forced off).
constexpr double kRefreshMs = 1000.0 / 60.0;
constexpr Uint32 kPausePollMs = 20;

std::string windowTitle;
bool windowed = true;
int windowWidth = kScreenWidth;
int windowHeight = kScreenHeight;

bool started = false;
bool closed = false;
bool inactive = false;
SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;

bool flipped = false;
Uint64 lastFlip = 0;

// How a wait ends: sleeps on Windows are whole milliseconds at best, so there the last stretch is a
// spin; elsewhere a sleep of a tenth of a millisecond is kept to and costs next to nothing.
#ifdef _WIN32
constexpr double kFinalStretchMs = 1.5;
void FinalStretchStep() {}
#else
constexpr double kFinalStretchMs = 0.3;
void FinalStretchStep() { std::this_thread::sleep_for(std::chrono::microseconds(100)); }
#endif

double MsUntil(Uint64 deadline) {
  Uint64 now = SDL_GetPerformanceCounter();
  if (now >= deadline) return 0.0;
  return static_cast<double>(deadline - now) * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
}

Uint64 CounterTicks(double ms) {
  return static_cast<Uint64>(ms * static_cast<double>(SDL_GetPerformanceFrequency()) / 1000.0);
}

// Sleeps until the performance counter reaches deadline: in one sleep for all but the last
// fraction of a millisecond, then in short naps (or, where the system's sleeps are coarse, a spin).
void SleepUntil(Uint64 deadline) {
  double left = MsUntil(deadline);
  if (left > kFinalStretchMs) {
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(left - kFinalStretchMs));
  }
  while (SDL_GetPerformanceCounter() < deadline) FinalStretchStep();
}

// Shows the framebuffer. With upload false the texture keeps the last flipped frame (used to
// repaint an uncovered window while the game is paused).
void Present(bool upload) {
  if (renderer != nullptr) {
    if (upload) SDL_UpdateTexture(texture, nullptr, render::Pixels(), kScreenWidth * 4);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    return;
  }
  // No renderer at all: copy straight into the window's own surface.
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) return;
  int w = surface->w < kScreenWidth ? surface->w : kScreenWidth;
  int h = surface->h < kScreenHeight ? surface->h : kScreenHeight;
  SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGB888, render::Pixels(), kScreenWidth * 4,
                    surface->format->format, surface->pixels, surface->pitch);
  SDL_UpdateWindowSurface(window);
}

void HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      closed = true;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          closed = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          inactive = true;
          sdl_input::ReleaseAllKeys();  // releases made elsewhere never reach this window
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          inactive = false;
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          if (flipped) Present(false);
          break;
        default:
          break;
      }
      break;
    default:
      sdl_input::HandleEvent(e);
      break;
  }
}

void PumpEvents() {
  sdl_input::BeginPump();
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
}

void DestroyWindow() {
  if (texture != nullptr) SDL_DestroyTexture(texture);
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  if (window != nullptr) SDL_DestroyWindow(window);
  texture = nullptr;
  renderer = nullptr;
  window = nullptr;
}

}  // namespace

// ---- Settings ------------------------------------------------------------------------------

int SetLogOutput(int /*enabled*/) { return 0; }  // this backend keeps no log file

int SetWindowTitle(const char* utf8Title) {
  windowTitle = utf8Title != nullptr ? utf8Title : "";
  if (window != nullptr) SDL_SetWindowTitle(window, windowTitle.c_str());
  return 0;
}

int ChangeWindowMode(int windowedFlag) {
  windowed = windowedFlag != 0;
  if (window != nullptr) SDL_SetWindowFullscreen(window, windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  return 0;
}

int SetScreenMode(int width, int height, int /*bitsPerPixel*/, int /*refreshRate*/) {
  if (width <= 0 || height <= 0) return -1;
  windowWidth = width;
  windowHeight = height;
  return 0;
}

// ---- Life cycle ----------------------------------------------------------------------------

int PlatformInit() {
  if (started) return 0;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");  // crisp pixels when scaled to full screen
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");                // FlipScreen paces itself
  // The picture is drawn in software anyway; all that is left is a 385 x 450 copy, which the
  // software renderer does cheaply everywhere. (Mesa's software GL under a bare X server can
  // stall for good in a buffer swap.) SDL_RENDER_DRIVER in the environment still wins.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return -1;

  Uint32 flags = SDL_WINDOW_SHOWN | (windowed ? 0u : static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));
  window = SDL_CreateWindow(windowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            windowWidth, windowHeight, flags);
  if (window == nullptr) {
    SDL_Quit();
    return -1;
  }
  renderer = SDL_CreateRenderer(window, -1, 0);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer != nullptr) {
    SDL_RenderSetLogicalSize(renderer, kScreenWidth, kScreenHeight);
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                kScreenWidth, kScreenHeight);
    if (texture == nullptr) {
      SDL_DestroyRenderer(renderer);
      renderer = nullptr;
    }
  }

  render::Init();
  sound::Init(true);  // without any audio the game runs silent
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) sdl_input::Open();

  sdl_input::ReleaseAllKeys();
  closed = false;
  inactive = false;
  flipped = false;
  started = true;
  Present(true);  // black, rather than whatever the window system left there
  return 0;
}

int PlatformEnd() {
  if (!started) return -1;
  sound::Shutdown();
  sdl_input::Close();
  render::Shutdown();
  DestroyWindow();
  SDL_Quit();
  started = false;
  return 0;
}

// ---- Screen --------------------------------------------------------------------------------

int FlipScreen() {
  if (!started) return -1;
  if (flipped) SleepUntil(lastFlip + CounterTicks(kRefreshMs));
  lastFlip = SDL_GetPerformanceCounter();
  flipped = true;
  Present(true);
  return 0;
}

// ---- Messages, time ------------------------------------------------------------------------

int ProcessMessage() {
  if (!started || closed) return -1;
  PumpEvents();
  if (inactive && !closed) {
    // The whole game waits in the background, its sounds held where they are.
    sound::Pause(true);
    while (inactive && !closed) {
      SDL_Event e;
      if (SDL_WaitEventTimeout(&e, kPausePollMs)) {
        HandleEvent(e);
        PumpEvents();
      }
    }
    sound::Pause(false);
  }
  return closed ? -1 : 0;
}

int WaitMs(int ms) {
  if (!started) return -1;
  Uint32 start = SDL_GetTicks();
  for (;;) {
    PumpEvents();
    if (closed) return -1;
    if (static_cast<int>(SDL_GetTicks() - start) >= ms) return 0;
    SDL_Delay(1);
  }
}

int GetTimeMs() { return static_cast<int>(SDL_GetTicks()); }

void WaitUntilMs(int deadlineMs) {
  // Differences survive the millisecond counter wrapping past INT_MAX.
  auto left = [deadlineMs] { return static_cast<int>(static_cast<unsigned>(deadlineMs) - SDL_GetTicks()); };
  int ms = left();
  if (ms <= 0) return;
  // The counter tells whole milliseconds only: sleep into the last one, then watch it turn.
  if (ms >= 2) std::this_thread::sleep_for(std::chrono::milliseconds(ms - 1));
  while (left() > 0) FinalStretchStep();
}

long long GetWallSeconds() { return static_cast<long long>(std::time(nullptr)); }

// ---- Message box ---------------------------------------------------------------------------

int ShowMessageBox(const char* utf8Caption, const char* utf8Text) {
  const char* caption = utf8Caption != nullptr ? utf8Caption : "";
  const char* text = utf8Text != nullptr ? utf8Text : "";
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text, nullptr) == 0) return 0;
  // No way to show a box (no display): the player may still read it from a terminal.
  std::fprintf(stderr, "%s: %s\n", caption, text);
  std::fflush(stderr);
  return -1;
}
