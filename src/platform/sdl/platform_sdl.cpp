// The real backend: an SDL2 window that shows the software framebuffer (scaled to the window,
// fullscreen on F11 or Alt+Enter), the message pump with the pause in the background and on the
// player's keys, the panels of the window's comforts over the picture, the OS clocks and frame
// pacing, the best score kept between runs, and the system message box. In a web browser the
// window is the page's canvas, and every wait gives the browser back its control until it is over.
#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <poll.h>

#include <cerrno>
#endif

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "platform/common/background_writes.h"
#include "platform/common/best_score.h"
#include "platform/common/game_files.h"
#include "platform/common/sound.h"
#include "platform/common/store.h"
#include "platform/platform.h"
#include "platform/render/present.h"
#include "platform/render/render.h"
#include "platform/sdl/browser.h"
#include "platform/sdl/comforts.h"
#include "platform/sdl/display_check.h"
#include "platform/sdl/end_signals.h"
#include "platform/sdl/frame_log.h"
#include "platform/sdl/input.h"

namespace {

// One display refresh at the rate the game asks for: a frame starts no sooner than this after the
// previous one started, whatever the display does (vertical-blank waits are often unavailable or
// forced off).
constexpr double kRefreshMs = 1000.0 / 60.0;
constexpr Uint32 kPausePollMs = 20;

std::string windowTitle;
bool windowed = true;
int windowWidth = kScreenWidth;
int windowHeight = kScreenHeight;

bool started = false;
bool closed = false;
bool displayLost = false;  // the X server went away: nothing more can be shown or torn down there
bool inactive = false;
bool hidden = false;  // a browser tab in the background (a window that lost the focus is inactive)
SDL_Window* window = nullptr;
// The window system fills with black whatever of the window the game does not send, and keeps the
// window's picture centred when it changes size (X11): then only the picture need be sent.
bool blackBehind = false;
bool exposed = false;  // the display lost some of the window's picture in this round of events
// Fullscreen asked of the window manager itself (X11): then SDL is never told, and this is
// whether the window is fullscreen, as last asked. Elsewhere SDL's own flag says it.
bool askingManager = false;
bool fullscreenAsked = false;
// The window's size before it went fullscreen, which it has again on the way back.
int windowedWidth = 0, windowedHeight = 0;
// A change of size the game asks for (X11): until the game shows its own picture at that size,
// the X server holds the picture as it is to look there, behind the window, and paints the new
// size from it at once. Let go after a while if that size does not come.
bool pictureBehind = false;
int behindWidth = 0, behindHeight = 0;
Uint64 behindSince = 0;
constexpr double kPictureBehindMs = 1000.0;
// The player's switch to fullscreen or back (X11), carried out after a flip, so that the picture
// made ahead for the new size takes its milliseconds from the frame's wait rather than before its
// drawing. -1: none waiting; else 1 fullscreen, 0 not. And the wish that the picture behind the
// window was made for (-1: none, or a switch already asked).
int fullscreenWanted = -1;
int behindForWanted = -1;
// A flip came since the game last looked at its messages (a game that looks at them without
// flipping, as while it loads, has the switch carried out there).
bool flippedSinceMessages = false;

// What the window's pixels show: the surface the last frame went into (SDL makes a new one when
// the window changes size) and where the frame sits in it.
SDL_Surface* shownOn = nullptr;
// SDL has given up the window's surface for one of its new size (it does so as it takes the
// resize in, before the game sees the event): the next picture goes into a new surface.
bool surfaceRenewed = false;
// The connection to the X server, watched during the frame wait so that the picture follows a
// change of the window's size at once (fd -1: none, or not watched on this system).
sdl_display::Connection xConnection;
render::Placement shownAt;
bool shownAny = false;
// While the game waits (in the background, or paused by the player) the window shows this
// instead: the frame dimmed, with "PAUSE" over it, and the panel of the hold (the controls, or
// Escape's question). The framebuffer keeps the frame, which comes back on return.
bool pauseShown = false;
std::vector<uint32_t> pausePicture;
// The panel over the playing picture (volume, hint) where it was last put; w 0 when none.
SDL_Rect playPanelAt{0, 0, 0, 0};
// The picture with its edge as last sent whole, and the window's size then (w 0: nothing sent yet).
SDL_Rect sentEdge{0, 0, 0, 0};
int sentWidth = 0, sentHeight = 0;
comforts::Hold shownHold = comforts::Hold::None;

// The edge of the picture where there are bars around it: a dim line one picture pixel thick, just
// outside the picture.
constexpr Uint8 kEdgeGrey = 0x38;

best_score::Keeper bestScore;

// When the current frame began: where the last frame wait ended (the deadline it slept until, or
// the moment it found the deadline passed). A flip leaves its wait pending until the next frame
// starts (the next message pump or frame wait), so that the stage's own wait and the refresh
// wait are one sleep.
bool frameBegun = false;
Uint64 frameStart = 0;
bool waitPending = false;
Uint64 nextFrameAt = 0;

// How a wait ends: sleeps on Windows are whole milliseconds at best, so there the last stretch is a
// spin; elsewhere one sleep ends within a tenth of a millisecond or so, and frames are scheduled
// from the deadline rather than from the moment the sleep ended, so that lateness never adds up.
// (A browser's sleeps are whole milliseconds too, and there a spin would hold the page: see
// SleepUntil.)
#if defined(_WIN32)
constexpr double kFinalStretchMs = 1.5;
#elif !defined(__EMSCRIPTEN__)
constexpr double kFinalStretchMs = 0.0;
#endif

double MsUntil(Uint64 deadline) {
  Uint64 now = SDL_GetPerformanceCounter();
  if (now >= deadline) return 0.0;
  return static_cast<double>(deadline - now) * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
}

Uint64 CounterTicks(double ms) {
  return static_cast<Uint64>(ms * static_cast<double>(SDL_GetPerformanceFrequency()) / 1000.0);
}

// Sleeps until the performance counter reaches deadline (where the system's sleeps are coarse, the
// last stretch is a spin).
void SleepUntil(Uint64 deadline) {
  double left = MsUntil(deadline);
#ifdef __EMSCRIPTEN__
  // The page's timers end a little after their time, in whole milliseconds: the sleep is rounded
  // up rather than followed by a spin, which would hold the browser. The frame still begins at its
  // deadline, so the small lateness does not add up.
  if (left > 0) emscripten_sleep(static_cast<unsigned>(std::ceil(left)));
#else
  if (left > kFinalStretchMs) {
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(left - kFinalStretchMs));
  }
  if (kFinalStretchMs > 0) {
    while (SDL_GetPerformanceCounter() < deadline) {
      // the last stretch, spinning
    }
  }
#endif
}

// A short sleep between two looks at the messages. In a browser it gives the page its control back
// until it is over (SDL's own waits do not, there: see PlatformInit).
void Nap(Uint32 ms) {
#ifdef __EMSCRIPTEN__
  emscripten_sleep(ms);
#else
  SDL_Delay(ms);
#endif
}

// The millisecond clock is the performance counter counted from its first reading, so the moment a
// millisecond count is reached is an exact counter value that a wait can sleep until.
Uint64 ClockBase() {
  static const Uint64 base = SDL_GetPerformanceCounter();
  return base;
}

long long ElapsedMs() {
  const Uint64 d = SDL_GetPerformanceCounter() - ClockBase();
  const Uint64 f = SDL_GetPerformanceFrequency();
  return static_cast<long long>(d / f * 1000 + d % f * 1000 / f);
}

Uint64 CounterAtMs(long long ms) {
  const Uint64 f = SDL_GetPerformanceFrequency();
  const Uint64 m = static_cast<Uint64>(ms);
  // Rounded up: the counter value from which ElapsedMs gives ms.
  return ClockBase() + m / 1000 * f + (m % 1000 * f + 999) / 1000;
}

void ShowResized();

// Sleeps until the deadline; where the display's connection can be watched, wakes when the
// window system has something for the window, and shows the picture at the window's new size as
// soon as it has one, rather than at the next frame, while the window shows black or its old
// picture. Other events wait in SDL's queue for the game's next look at them, in their order.
void SleepWatchingWindow(Uint64 deadline) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  bool pump = xConnection.fd >= 0 && xConnection.Queued();  // events read with the last picture's replies
  while (xConnection.fd >= 0 && !displayLost) {
    if (pump) SDL_PumpEvents();
    if (surfaceRenewed) ShowResized();
    const double left = MsUntil(deadline);
    if (left <= 0) return;
    pump = true;
    pollfd watched{xConnection.fd, POLLIN, 0};
    const auto ns = static_cast<long long>(left * 1e6);
    const timespec timeout{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    const int ready = ppoll(&watched, 1, &timeout, nullptr);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || (watched.revents & POLLIN) == 0) break;  // the deadline (or a broken connection)
  }
#endif
  SleepUntil(deadline);  // what is left of it, if anything
}

// The next frame begins at deadline, after a sleep if it has not come yet.
void BeginFrameAt(Uint64 deadline) {
  const Uint64 now = SDL_GetPerformanceCounter();
  if (now < deadline) {
    SleepWatchingWindow(deadline);
    frameStart = deadline;
  } else {
    frameStart = now;
  }
  frameBegun = true;
  waitPending = false;
}

// The wait the last flip left pending: until one refresh after its frame began.
void FinishFrameWait() {
  if (waitPending) BeginFrameAt(nextFrameAt);
}

// Puts a whole 385 x 450 picture into a surface at its place, converted and scaled by SDL: for
// windows of another pixel format, windows smaller than the frame, and the pause picture.
bool BlitWhole(SDL_Surface* surface, const uint32_t* pixels, const render::Area& to) {
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels), kScreenWidth, kScreenHeight,
                                                          32, kScreenWidth * 4, SDL_PIXELFORMAT_RGB888);
  if (frame == nullptr) return false;
  SDL_Rect rect{to.x, to.y, to.w, to.h};
  SDL_BlitScaled(frame, nullptr, surface, &rect);
  SDL_FreeSurface(frame);
  return true;
}

// The same into the window's surface, and all of it sent.
bool ShowWhole(SDL_Surface* surface, const uint32_t* pixels, const render::Area& to) {
  if (!BlitWhole(surface, pixels, to)) return false;
  SDL_UpdateWindowSurface(window);
  return true;
}

// Where the whole frame goes in the surface: at its placement, or smaller than the frame when the
// window is.
render::Area WholeFrameArea(const SDL_Surface* surface, const render::Placement& at) {
  render::Area shrunk{};
  if (render::ShrinkToWindow(surface->w, surface->h, &shrunk)) return shrunk;
  return render::Area{at.x, at.y, kScreenWidth * at.scale, kScreenHeight * at.scale};
}

// The picture in the window, for the comforts' panels: its area, and its pixels' size (1 when it
// is shown smaller than itself).
comforts::Picture PictureIn(const SDL_Surface* surface) {
  const render::Placement at = render::PlaceInWindow(surface->w, surface->h);
  render::Area shrunk{};
  if (render::ShrinkToWindow(surface->w, surface->h, &shrunk)) return comforts::Picture{shrunk, 1};
  return comforts::Picture{render::Area{at.x, at.y, kScreenWidth * at.scale, kScreenHeight * at.scale}, at.scale};
}

// A new surface holds nothing: black around the picture, with the picture's edge marked (the
// frame's copy never writes outside the picture, so both stay until the surface changes).
void ClearAround(SDL_Surface* surface) {
  SDL_FillRect(surface, nullptr, 0);
  const comforts::Picture p = PictureIn(surface);
  const render::Area& a = p.area;
  const int t = p.zoom;
  const Uint32 grey = SDL_MapRGB(surface->format, kEdgeGrey, kEdgeGrey, kEdgeGrey);
  const SDL_Rect sides[4] = {{a.x - t, a.y - t, a.w + 2 * t, t},
                             {a.x - t, a.y + a.h, a.w + 2 * t, t},
                             {a.x - t, a.y, t, a.h},
                             {a.x + a.w, a.y, t, a.h}};
  // A side is drawn where there is a bar beyond it (room for the whole line on its side of the
  // picture), and clipped to the surface: a picture exactly as wide as the window still has its
  // edge along the bars above and below.
  const bool barBeyond[4] = {a.y >= t, a.y + a.h + t <= surface->h, a.x >= t, a.x + a.w + t <= surface->w};
  const SDL_Rect all{0, 0, surface->w, surface->h};
  for (int i = 0; i < 4; ++i) {
    SDL_Rect inside{};
    if (barBeyond[i] && SDL_IntersectRect(&sides[i], &all, &inside)) SDL_FillRect(surface, &inside, grey);
  }
}

// The picture with its edge around it, in window pixels.
SDL_Rect PictureWithEdge(const SDL_Surface* surface) {
  const comforts::Picture p = PictureIn(surface);
  return SDL_Rect{p.area.x - p.zoom, p.area.y - p.zoom, p.area.w + 2 * p.zoom, p.area.h + 2 * p.zoom};
}

// All of the window was sent, the picture laid out for this surface.
void NoteSentAll(const SDL_Surface* surface) {
  sentEdge = PictureWithEdge(surface);
  sentWidth = surface->w;
  sentHeight = surface->h;
}

// The game's own picture went whole into the window: once at the size that was asked for, the
// picture behind the window has done its part.
void DropPictureBehind() {
  if (!pictureBehind) return;
  pictureBehind = false;
  if (!displayLost) sdl_display::PictureBehindDone(window);
}

void NoteShownWhole(const SDL_Surface* surface) {
  if (pictureBehind && surface->w == behindWidth && surface->h == behindHeight) DropPictureBehind();
}

// The size asked for did not come (the window manager said no, or changed its mind).
void DropLatePictureBehind() {
  if (pictureBehind && SDL_GetPerformanceCounter() - behindSince > CounterTicks(kPictureBehindMs)) DropPictureBehind();
}

// Sends the whole picture to the display: where the window system keeps the old picture centred
// on black (blackBehind), only the new picture and its edge, when they cover the old one where it
// now is; where the X server painted all of the window from the picture made ahead for this size,
// only the new picture and its edge too; else all of the window.
void SendWhole(SDL_Surface* surface) {
  const SDL_Rect edge = PictureWithEdge(surface);
  const SDL_Rect old{sentEdge.x + (surface->w - sentWidth) / 2, sentEdge.y + (surface->h - sentHeight) / 2, sentEdge.w,
                     sentEdge.h};
  SDL_Rect covered{};
  const bool covers = SDL_IntersectRect(&old, &edge, &covered) && covered.w == old.w && covered.h == old.h;
  // While a picture is behind, the window lets go of its pixels on any change of size: what the
  // server shows around the picture is right only at the size the picture behind was made for.
  const bool aroundRight =
      pictureBehind ? surface->w == behindWidth && surface->h == behindHeight : blackBehind && covers;
  NoteSentAll(surface);
  const SDL_Rect all{0, 0, surface->w, surface->h};
  if (aroundRight && SDL_IntersectRect(&edge, &all, &covered)) {
    SDL_UpdateWindowSurfaceRects(window, &covered, 1);
  } else {
    SDL_UpdateWindowSurface(window);
  }
}

// Puts a panel into the surface (SDL converts it to the surface's format); gives where it went.
SDL_Rect PutPanel(SDL_Surface* surface, const comforts::Placed& placed) {
  const render::Panel& panel = *placed.panel;
  SDL_Rect to{placed.x, placed.y, panel.width, panel.height};
  SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(panel.pixels.data()), panel.width,
                                                         panel.height, 32, panel.width * 4, SDL_PIXELFORMAT_RGB888);
  if (from == nullptr) return SDL_Rect{0, 0, 0, 0};
  SDL_BlitSurface(from, nullptr, surface, &to);  // clips `to` to the surface
  SDL_FreeSurface(from);
  return to;
}

// Puts into the window what the framebuffer changed since the last time, and sends that part to
// the display. Gives false when the window already showed this frame. force: the window lost its
// picture (or never had one); send it all.
bool Present(bool force) {
  if (displayLost) return false;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) return false;
  const bool renewed = surfaceRenewed;
  surfaceRenewed = false;
  const render::Placement at = render::PlaceInWindow(surface->w, surface->h);
  render::Area shrunk{};
  const bool small = render::ShrinkToWindow(surface->w, surface->h, &shrunk);  // drawn whole, smaller
  if (renewed || surface != shownOn || at != shownAt) {
    // A new surface holds nothing yet: black around the picture (where there is an around), and
    // all of it sent.
    if (small || !render::CoversWindow(at, surface->w, surface->h)) ClearAround(surface);
    force = true;
    playPanelAt.w = 0;
  }
  shownOn = surface;
  shownAt = at;
  shownAny = true;
  if (small || surface->format->format != SDL_PIXELFORMAT_RGB888 || SDL_MUSTLOCK(surface)) {
    // A window of another pixel format, or smaller than the frame: SDL converts the whole frame.
    NoteSentAll(surface);
    const bool shown = ShowWhole(surface, render::Pixels(), WholeFrameArea(surface, at));
    if (shown) NoteShownWhole(surface);
    return shown;
  }
  render::Target target{static_cast<uint32_t*>(surface->pixels), surface->pitch, surface->w, surface->h};
  render::Area written{};
  const bool changed = render::CopyChanged(target, at, force, &written);
  if (force) {
    SendWhole(surface);
    NoteShownWhole(surface);
    return true;
  }
  if (!changed) return false;
  SDL_Rect rect{written.x, written.y, written.w, written.h};
  SDL_UpdateWindowSurfaceRects(window, &rect, 1);
  return true;
}

// The pause picture with the hold's panel, and around it, into a surface of the window's size.
void PaintPause(SDL_Surface* surface) {
  ClearAround(surface);
  const comforts::Picture picture = PictureIn(surface);
  BlitWhole(surface, pausePicture.data(), picture.area);
  PutPanel(surface, comforts::HoldPanel(picture));
}

// The frame dimmed with "PAUSE" over it and the hold's panel under it, into the window (the
// picture made once a pause, from the framebuffer, which stays as it is).
void ShowPause() {
  if (displayLost) return;
  if (!pauseShown) {
    pausePicture.resize(static_cast<size_t>(kScreenWidth) * kScreenHeight);
    render::MakePausePicture(pausePicture.data());
    pauseShown = true;
  }
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) return;
  surfaceRenewed = false;
  PaintPause(surface);
  shownHold = comforts::CurrentHold();
  SDL_UpdateWindowSurface(window);
  NoteSentAll(surface);
  NoteShownWhole(surface);
  shownOn = nullptr;  // the window's pixels no longer hold the frame
}

// After a flip: the panel over the playing picture put back where the frame's copy wrote over
// it, and the frame put back where a panel went away. Nothing to do while none shows.
void ShowPlayPanel(bool frameSent) {
  bool changed = false;
  const bool due = comforts::PlayPanelDue(&changed);
  if (!due && !changed) return;
  if (displayLost || shownOn == nullptr) return;
  if (changed && playPanelAt.w > 0) Present(true);  // the frame under the panel that was there
  if (!due) {
    playPanelAt.w = 0;
    return;
  }
  if (!changed && !frameSent) return;  // the panel is still in the window's pixels
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) return;
  playPanelAt = PutPanel(surface, comforts::PlayPanel(PictureIn(surface)));
  if (playPanelAt.w > 0 && playPanelAt.h > 0) SDL_UpdateWindowSurfaceRects(window, &playPanelAt, 1);
}

// Back from the pause: the frame the window showed before, all of it.
void EndPause() {
  if (!pauseShown) return;
  pauseShown = false;
  if (shownAny) Present(true);
}

// The window was uncovered: the display lost what it showed, the window's pixels still hold it
// (unless the window changed size).
void Repaint() {
  if (pauseShown) {
    ShowPause();
  } else if (!shownAny) {
    return;
  } else if (!surfaceRenewed && SDL_GetWindowSurface(window) == shownOn) {
    SendWhole(shownOn);
  } else {
    Present(true);
  }
}

bool IsFullscreen() {
  if (askingManager) return fullscreenWanted >= 0 ? fullscreenWanted == 1 : fullscreenAsked;
  return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

// What the window shows, as it would show it at the size of the given surface (a surface aside
// from the window's): the picture of the pause, or the frame with the panel over it, and the bars
// and edge around them.
void PaintWindowAside(SDL_Surface* surface) {
  if (pauseShown) {
    PaintPause(surface);
    return;
  }
  const render::Placement at = render::PlaceInWindow(surface->w, surface->h);
  render::Area shrunk{};
  const bool small = render::ShrinkToWindow(surface->w, surface->h, &shrunk);
  if (small || !render::CoversWindow(at, surface->w, surface->h)) ClearAround(surface);
  if (small) {
    BlitWhole(surface, render::Pixels(), shrunk);
  } else {
    const render::Target target{static_cast<uint32_t*>(surface->pixels), surface->pitch, surface->w, surface->h};
    render::CopyAll(target, at);
  }
  if (playPanelAt.w > 0) PutPanel(surface, comforts::PlayPanel(PictureIn(surface)));
}

// Before the game asks the window manager for a new size: the window as it is to look at that
// size goes behind the window (X11), so that the new size shows it at once rather than black.
// False when it did not (not X11, the size unknown or the window's own).
bool PutPictureBehind(int width, int height) {
  if (!blackBehind || !shownAny || displayLost || width <= 0 || height <= 0) return false;
  int nowWidth = 0, nowHeight = 0;
  SDL_GetWindowSize(window, &nowWidth, &nowHeight);
  if (nowWidth == width && nowHeight == height) return false;
  SDL_Surface* aside = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
  if (aside == nullptr) return false;
  PaintWindowAside(aside);
  // Black all round the picture and its edge (see ClearAround).
  const bool put = sdl_display::PictureBehindNextSize(window, static_cast<const uint32_t*>(aside->pixels),
                                                      aside->pitch, width, height, PictureWithEdge(aside));
  SDL_FreeSurface(aside);
  if (put) {
    pictureBehind = true;
    behindWidth = width;
    behindHeight = height;
    behindSince = SDL_GetPerformanceCounter();
  }
  return put;
}

// The picture at the size the window will have fullscreen (the screen it is on) or back from it
// (its size before), behind the window (X11).
bool PutPictureBehindSwitch(bool full) {
  if (!askingManager) return false;
  if (!full) return PutPictureBehind(windowedWidth, windowedHeight);
  SDL_Rect screen{};
  if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &screen) != 0) return false;
  return PutPictureBehind(screen.w, screen.h);
}

// Fullscreen on or off, asked at once. Under an X11 window manager the manager is asked directly,
// and the game goes on at once: the window keeps its picture until the manager has changed its
// size, which comes as any resize does (see AskFullscreen), and the X server shows a picture made
// ahead at the new size from then until the game has shown its own there (see PutPictureBehind).
void AskSwitch(bool full) {
  if (askingManager) {
    if (full && !fullscreenAsked) SDL_GetWindowSize(window, &windowedWidth, &windowedHeight);
    if (sdl_display::AskFullscreen(window, full)) {
      fullscreenAsked = full;
      return;
    }
    DropPictureBehind();
  }
  SDL_SetWindowFullscreen(window, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void SetFullscreen(bool full) {
  fullscreenWanted = -1;
  behindForWanted = -1;
  PutPictureBehindSwitch(full);
  AskSwitch(full);
}

void ToggleFullscreen() {
  const bool full = !IsFullscreen();
  if (askingManager) {
    fullscreenWanted = full ? 1 : 0;  // see SwitchAsWanted
  } else {
    SetFullscreen(full);
  }
  comforts::WindowChanged(full, 0, 0);
}

// The player's switch, if one waits: after a flip, while the game waits, or at the next look at
// the messages when no flip came between. First the picture at the new size goes behind the
// window; the window manager is asked at the next call, so that the picture at the new size that
// the game makes when the size comes falls in another frame's wait than the one made ahead.
void SwitchAsWanted() {
  if (fullscreenWanted < 0) return;
  // The switch asked before is still on its way: this one once the window has its new size (or
  // the wait for it is over).
  if (pictureBehind && behindForWanted < 0) return;
  const bool full = fullscreenWanted == 1;
  if (full == fullscreenAsked) {
    if (behindForWanted >= 0) DropPictureBehind();  // made for a switch the player took back
    fullscreenWanted = behindForWanted = -1;
    return;
  }
  if (behindForWanted != fullscreenWanted) {
    behindForWanted = fullscreenWanted;
    if (PutPictureBehindSwitch(full)) return;
  }
  fullscreenWanted = behindForWanted = -1;
  AskSwitch(full);
}

// The window's new size, kept for the next start when it is an ordinary window's.
void KeepWindowSize(int width, int height) {
  if (IsFullscreen()) return;
  const bool maximised = (SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED) != 0;
  comforts::WindowChanged(false, maximised ? 0 : width, maximised ? 0 : height);
}

bool IsFullscreenKey(const SDL_Keysym& key) {
#ifdef __EMSCRIPTEN__
  // In the browser the page makes itself fullscreen, as a browser allows only in its key's own
  // event.
  (void)key;
  return false;
#else
  if (key.scancode == SDL_SCANCODE_F11) return true;
  const bool enter = key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER;
  return enter && (key.mod & KMOD_ALT) != 0;
#endif
}

// The ship picture, twice its size, as the window's icon (black is see-through, as in the game).
void SetIconFromShip() {
  int w = 0, h = 0;
  std::vector<uint32_t> pixels;
  if (!render::ReadPicture("DATA\\jiki.png", &w, &h, &pixels)) return;
  constexpr int kZoom = 2;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, w * kZoom, h * kZoom, 32, SDL_PIXELFORMAT_ARGB8888);
  if (icon == nullptr) return;
  for (int y = 0; y < icon->h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(icon->pixels) + y * icon->pitch);
    for (int x = 0; x < icon->w; ++x) {
      const uint32_t p = pixels[static_cast<size_t>(y / kZoom) * w + x / kZoom];
      row[x] = p == 0 ? 0u : 0xFF000000u | p;
    }
  }
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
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
#ifdef __EMSCRIPTEN__
        // A tab in the background is hidden, and may still have the focus.
        case SDL_WINDOWEVENT_HIDDEN:
          hidden = true;
          sdl_input::ReleaseAllKeys();
          break;
        case SDL_WINDOWEVENT_SHOWN:
          hidden = false;
          break;
#endif
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          KeepWindowSize(e.window.data1, e.window.data2);  // (the picture follows after the round)
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          exposed = true;  // once, after the round: a resize brings several
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
      if (e.key.repeat == 0 && IsFullscreenKey(e.key.keysym)) ToggleFullscreen();
      if (!comforts::OnEvent(e)) sdl_input::HandleEvent(e);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      comforts::OnEvent(e);
      break;
    case SDL_FINGERDOWN:
      if (!comforts::OnEvent(e)) sdl_input::HandleEvent(e);
      break;
    default:
      sdl_input::HandleEvent(e);
      break;
  }
}

// After a round of events, or during a frame wait: once the window has changed size (often
// several times), the picture at its new size at once, rather than at the next flip, while the
// window shows black or the old picture; else, once the display lost some of the picture (often
// in several pieces), all of it sent again, once.
void ShowResized() {
  const bool uncovered = exposed;
  exposed = false;
  if (surfaceRenewed) {
    if (pauseShown) {
      ShowPause();  // no flip comes to fill it while the game waits
    } else if (shownAny) {
      ShowPlayPanel(Present(true));
    }
  } else if (uncovered) {
    Repaint();
  }
}

// Told of every event as SDL takes it in, before the game looks at it.
int SDLCALL OnEventTakenIn(void*, SDL_Event* e) {
  if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_SIZE_CHANGED) surfaceRenewed = true;
  return 0;
}

// SIGHUP or SIGQUIT came: the game ends as when its window is closed (SDL does the same with
// SIGINT and SIGTERM, through a quit event).
void NoteEndSignals() {
  if (end_signals::Arrived()) closed = true;
}

void PumpEvents() {
  sdl_input::BeginPump();
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
  ShowResized();
  DropLatePictureBehind();
  NoteEndSignals();
}

// One line on standard error, under the window's caption: why the game cannot start or goes on no
// longer.
void Complain(const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", windowTitle.empty() ? "morutemorute2" : windowTitle.c_str(), what.c_str());
  std::fflush(stderr);
}

// The game ends as if its window had been closed. SDL cannot take a window down without its display
// (it waits for ever for the server's answer), so the window is left to the end of the program.
void OnDisplayLost() {
  Complain("the display went away; the game ends");
  displayLost = true;
  closed = true;
}

void DestroyWindow() {
  SDL_DelEventWatch(OnEventTakenIn, nullptr);
  xConnection = sdl_display::Connection{};
  if (window != nullptr) SDL_DestroyWindow(window);  // frees its surface too
  window = nullptr;
  shownOn = nullptr;
  shownAny = false;
  pauseShown = false;
  pictureBehind = false;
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
  if (window != nullptr) SetFullscreen(!windowed);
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
  // The picture is drawn in software anyway: the framebuffer is copied straight into the window's
  // own pixels, which the system shows (an X shared-memory image, a Windows DIB), with no renderer
  // and no texture in between. (Mesa's software GL under a bare X server can also stall for good
  // in a buffer swap.)
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
#ifdef __EMSCRIPTEN__
  // In a browser only the backend's own waits give the page its control back (the frame wait, the
  // pause, WaitMs): SDL's would also after every picture shown, and from within calls the browser
  // build does not prepare for that.
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
#endif
  sdl_display::SkipDriversThatCannotConnect();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    Complain(std::string("no window can be opened: ") + SDL_GetError() + " (" + sdl_display::DisplayVariables() + ")");
    return -1;
  }
  const std::string noWindow = sdl_display::WhyNoWindow();
  if (!noWindow.empty()) {
    Complain("no window can be opened: " + noWindow);
    SDL_Quit();
    return -1;
  }
  std::string whereLooked;
  if (!game_files::FindGameFolder(&whereLooked)) {
    Complain(whereLooked);
    // SDL is shut down first: that gives SIGINT and SIGTERM back their default action, so Ctrl+C
    // or a kill still ends the game while the box waits for its OK (the box needs no SDL_Init).
    SDL_Quit();
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, windowTitle.c_str(), whereLooked.c_str(), nullptr);
    return -1;
  }

#ifdef __EMSCRIPTEN__
  // The canvas keeps the frame's own size; the page scales it to the browser's window.
  constexpr Uint32 kResizable = 0;
#else
  constexpr Uint32 kResizable = SDL_WINDOW_RESIZABLE;
#endif
  // The player's settings from the last run: the window as it was left, the volume.
  comforts::WindowStart kept = comforts::Start();
#ifdef __EMSCRIPTEN__
  // Not in a browser's page, whose canvas keeps the frame's size and whose fullscreen is the page's
  // own (granted only within a key's or a tap's event).
  kept = comforts::WindowStart{};
#endif
  const bool fullscreen = !windowed || kept.fullscreen;
  // From before its window shows, the game has things to put away before it ends.
  end_signals::Watch();
  // Under X11 the window is made hidden, and shown once it is marked fullscreen when it should be
  // (the window manager then takes it in that state); elsewhere SDL makes it fullscreen itself.
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool x11 = driver != nullptr && SDL_strcmp(driver, "x11") == 0;
  const Uint32 flags = kResizable | (x11 ? static_cast<Uint32>(SDL_WINDOW_HIDDEN) : static_cast<Uint32>(SDL_WINDOW_SHOWN)) |
                       (fullscreen && !x11 ? static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP) : 0u);
  window = SDL_CreateWindow(windowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            kept.width > 0 ? kept.width : windowWidth, kept.height > 0 ? kept.height : windowHeight,
                            flags);
  if (window == nullptr) {
    Complain(std::string("no window can be opened: ") + SDL_GetError());
    end_signals::Stop();
    SDL_Quit();
    return -1;
  }
  askingManager = sdl_display::CanAskFullscreen(window);
  fullscreenAsked = false;
  fullscreenWanted = behindForWanted = -1;
  pictureBehind = false;
  windowedWidth = windowedHeight = 0;
  if (x11) {
    if (fullscreen) SetFullscreen(true);
    SDL_ShowWindow(window);
  }
  displayLost = false;
  sdl_display::WatchForLoss(window, OnDisplayLost);
  xConnection = sdl_display::ConnectionOf(window);
  surfaceRenewed = false;
  SDL_AddEventWatch(OnEventTakenIn, nullptr);
  blackBehind = sdl_display::BlackBehindWindow(window);
  sentWidth = sentHeight = 0;
  sentEdge = SDL_Rect{0, 0, 0, 0};
  game_files::ReturnLargeBlocksWhenFreed();
  render::Init();
  SetIconFromShip();
  sound::Init(true);  // without any audio the game runs silent
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) sdl_input::Open();

  sdl_input::ReleaseAllKeys();
  closed = false;
  inactive = false;
  hidden = false;
  frameBegun = false;
  waitPending = false;
  started = true;
  Present(true);  // black, rather than whatever the window system left there
  frame_log::Open();
  return 0;
}

int PlatformEnd() {
  if (!started) return -1;
  end_signals::Stop();
  bestScore.Check();
  bestScore.Stop();
  comforts::End();
  background_writes::Finish();  // the last score and settings are on disk before the game ends
  frame_log::Close();
  sound::Shutdown();
  sdl_input::Close();
  render::Shutdown();
  if (displayLost) {
    window = nullptr;
  } else {
    DestroyWindow();
    SDL_Quit();
  }
  started = false;
  return 0;
}

// ---- Screen --------------------------------------------------------------------------------

// The frame is shown at once; then the wait for the next frame, so that the next frame reads its
// input just before it is drawn and shown.
int FlipScreen() {
  if (!started) return -1;
  FinishFrameWait();  // two flips with nothing in between are still a refresh apart
  render::EndFrame();
  const bool sent = Present(false);
  ShowPlayPanel(sent);
  frame_log::Flip(sent);
  browser::FrameFlipped(sent);
  browser::ChoiceShown(sdl_input::TakeChoiceAsked());
  sound::FrameShown();
  bestScore.Check();
  comforts::Tick();
  SwitchAsWanted();
  flippedSinceMessages = true;
  if (frameBegun) {
    waitPending = true;
    nextFrameAt = frameStart + CounterTicks(kRefreshMs);
  } else {
    BeginFrameAt(0);
  }
  return 0;
}

// ---- Messages, time ------------------------------------------------------------------------

int ProcessMessage() {
  if (!started || closed) return -1;
  if (!flippedSinceMessages) SwitchAsWanted();
  flippedSinceMessages = false;
  FinishFrameWait();
  PumpEvents();
  if ((inactive || hidden || comforts::Holding()) && !closed) {
    // The whole game waits, in the background or paused by the player, its sounds held where
    // they are.
    sound::Pause(true);
    ShowPause();
    SwitchAsWanted();
    while ((inactive || hidden || comforts::Holding()) && !closed) {
      SDL_Event e;
#ifdef __EMSCRIPTEN__
      // The page's events come only while the browser has control.
      Nap(kPausePollMs);
      if (SDL_PollEvent(&e)) {
#else
      if (SDL_WaitEventTimeout(&e, kPausePollMs)) {
#endif
        sdl_input::BeginPump();
        // Event by event, so that the game is let go at once on the event that ends the hold (the
        // second Escape is then still held when the game looks at the keys).
        do {
          HandleEvent(e);
          if (!(inactive || hidden || comforts::Holding()) || closed) break;
          if (comforts::CurrentHold() != shownHold) ShowPause();  // paused, or asking
        } while (SDL_PollEvent(&e));
        ShowResized();
      }
      NoteEndSignals();
      SwitchAsWanted();
      DropLatePictureBehind();
      comforts::Tick();
    }
    EndPause();
    sound::Pause(false);
  }
  return closed ? -1 : 0;
}

int WaitMs(int ms) {
  if (!started) return -1;
  FinishFrameWait();
  const long long start = ElapsedMs();
  for (;;) {
    PumpEvents();
    SwitchAsWanted();
    if (closed) return -1;
    if (ElapsedMs() - start >= ms) return 0;
    Nap(1);
  }
}

int GetTimeMs() { return static_cast<int>(ElapsedMs()); }

void WaitUntilMs(int deadlineMs) {
  const long long now = ElapsedMs();
  // Differences survive the millisecond count wrapping past INT_MAX.
  const int left = static_cast<int>(static_cast<unsigned>(deadlineMs) - static_cast<unsigned>(now));
  Uint64 deadline = left > 0 ? CounterAtMs(now + left) : 0;
  if (waitPending && nextFrameAt > deadline) deadline = nextFrameAt;
  BeginFrameAt(deadline);
}

long long GetWallSeconds() { return static_cast<long long>(std::time(nullptr)); }

// ---- What the game keeps between runs --------------------------------------------------------

void KeepBestScore(int* best) {
  const std::string file = store::FileIn(store::Kind::Data, "best-score");
  if (file.empty()) Complain("no home folder: the best score is not kept");
  bestScore.Start(file, best, best_score::Keeper::Writes::InBackground);
}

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
