// Whether SDL's video found a display, and the X server going away while the game runs.
#include "platform/sdl/display_check.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <SDL_syswm.h>
#include <dlfcn.h>
#endif

namespace sdl_display {
namespace {

// Drivers that open no window: SDL takes them when nothing else starts.
const char* const kWindowless[] = {"offscreen", "dummy", "evdev"};

// True when the comma-separated driver list names the driver.
bool Names(const char* list, const char* driver) {
  const size_t length = SDL_strlen(driver);
  for (const char* p = list; *p != '\0';) {
    const char* end = SDL_strchr(p, ',');
    const size_t n = end != nullptr ? static_cast<size_t>(end - p) : SDL_strlen(p);
    if (n == length && SDL_strncasecmp(p, driver, n) == 0) return true;
    p += n + (end != nullptr ? 1 : 0);
  }
  return false;
}

bool Set(const char* value) { return value != nullptr && *value != '\0'; }

}  // namespace

void SkipDriversThatCannotConnect() {
  if (SDL_getenv("SDL_VIDEODRIVER") != nullptr) return;  // the user's choice stands
  // Without a runtime folder libwayland has nowhere to look for a display (unless WAYLAND_DISPLAY
  // is a full path), and says so on standard error in a line of its own.
  const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
  if (Set(SDL_getenv("XDG_RUNTIME_DIR")) || (Set(wayland) && wayland[0] == '/')) return;
  std::string others;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* driver = SDL_GetVideoDriver(i);
    if (SDL_strcasecmp(driver, "wayland") == 0) continue;
    others += (others.empty() ? "" : ",") + std::string(driver);
  }
  if (!others.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, others.c_str());
}

std::string DisplayVariables() {
  const char* x = SDL_getenv("DISPLAY");
  const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
  std::string said = Set(x) ? std::string("DISPLAY is \"") + x + "\"" : "DISPLAY is not set";
  if (Set(wayland)) said += std::string(", WAYLAND_DISPLAY is \"") + wayland + "\"";
  return said;
}

std::string WhyNoWindow() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return "SDL started no video driver";
  bool windowless = false;
  for (const char* w : kWindowless) windowless = windowless || SDL_strcasecmp(driver, w) == 0;
  if (!windowless) return std::string();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (asked != nullptr && Names(asked, driver)) return std::string();

  const char* x = SDL_getenv("DISPLAY");
  const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
  std::string why;
  if (Set(x)) {
    why = std::string("the X display \"") + x + "\" (DISPLAY) does not answer";
  } else if (Set(wayland)) {
    why = std::string("the Wayland display \"") + wayland + "\" (WAYLAND_DISPLAY) does not answer";
  } else {
    why = "DISPLAY is not set, so there is no display to show it on";
  }
  return why + " (SDL_VIDEODRIVER=" + driver + " runs the game without a window)";
}

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

// Xlib's handlers, looked up in the libX11 that SDL loaded: the game itself does not link it.
// A broken connection first calls the I/O error handler (the default prints a line and ends the
// program), then the display's exit handler (libX11 1.7 and later; the default ends the program).
// When both return, Xlib marks the display dead and every later call on it returns at once.
using IoErrorHandler = int (*)(Display*);
using IoErrorExitHandler = void (*)(Display*, void*);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);
using SetIoErrorExitHandler = void (*)(Display*, IoErrorExitHandler, void*);

Display* watched = nullptr;
void (*lostCallback)() = nullptr;

int OnIoError(Display*) { return 0; }

void OnIoErrorExit(Display* display, void*) {
  if (display != watched || lostCallback == nullptr) return;
  void (*callback)() = lostCallback;
  lostCallback = nullptr;
  callback();
}

}  // namespace

void WatchForLoss(SDL_Window* window, void (*onLost)()) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (window == nullptr || driver == nullptr || SDL_strcmp(driver, "x11") != 0) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (x11 == nullptr) return;
  auto setExit = reinterpret_cast<SetIoErrorExitHandler>(dlsym(x11, "XSetIOErrorExitHandler"));
  auto setIo = reinterpret_cast<SetIoErrorHandler>(dlsym(x11, "XSetIOErrorHandler"));
  if (setExit == nullptr || setIo == nullptr) return;  // an Xlib older than 1.7 always ends the program
  watched = info.info.x11.display;
  lostCallback = onLost;
  setExit(watched, OnIoErrorExit, nullptr);
  setIo(OnIoError);
}

bool BlackBehindWindow(SDL_Window* window) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (window == nullptr || driver == nullptr || SDL_strcmp(driver, "x11") != 0) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (x11 == nullptr) return false;
  using ChangeAttributes = int (*)(Display*, Window, unsigned long, XSetWindowAttributes*);
  using BlackPixelOf = unsigned long (*)(Display*, int);
  using DefaultScreenOf = int (*)(Display*);
  auto change = reinterpret_cast<ChangeAttributes>(dlsym(x11, "XChangeWindowAttributes"));
  auto black = reinterpret_cast<BlackPixelOf>(dlsym(x11, "XBlackPixel"));
  auto screen = reinterpret_cast<DefaultScreenOf>(dlsym(x11, "XDefaultScreen"));
  if (change == nullptr || black == nullptr || screen == nullptr) return false;
  Display* display = info.info.x11.display;
  XSetWindowAttributes attributes{};
  attributes.background_pixel = black(display, screen(display));
  attributes.bit_gravity = CenterGravity;
  change(display, info.info.x11.window, CWBackPixel | CWBitGravity, &attributes);
  return true;
}

#else

void WatchForLoss(SDL_Window*, void (*)()) {}
bool BlackBehindWindow(SDL_Window*) { return false; }

#endif

}  // namespace sdl_display
