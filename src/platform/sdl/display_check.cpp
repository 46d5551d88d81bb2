// Whether SDL's video found a display, and the X server going away while the game runs.
#include "platform/sdl/display_check.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <SDL_syswm.h>
#include <X11/Xatom.h>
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

// The window's X display and window, and the libX11 that SDL loaded, where Xlib's calls are looked
// up (the game itself does not link it).
struct X11Window {
  Display* display = nullptr;
  Window window = 0;
  void* lib = nullptr;
};

// False when the window is not an X11 one.
bool OnX11(SDL_Window* window, X11Window* x) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (window == nullptr || driver == nullptr || SDL_strcmp(driver, "x11") != 0) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  x->lib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  x->display = info.info.x11.display;
  x->window = info.info.x11.window;
  return x->lib != nullptr;
}

// Xlib's handlers.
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
  X11Window x;
  if (!OnX11(window, &x)) return;
  auto setExit = reinterpret_cast<SetIoErrorExitHandler>(dlsym(x.lib, "XSetIOErrorExitHandler"));
  auto setIo = reinterpret_cast<SetIoErrorHandler>(dlsym(x.lib, "XSetIOErrorHandler"));
  if (setExit == nullptr || setIo == nullptr) return;  // an Xlib older than 1.7 always ends the program
  watched = x.display;
  lostCallback = onLost;
  setExit(watched, OnIoErrorExit, nullptr);
  setIo(OnIoError);
}

namespace {

using ChangeAttributes = int (*)(Display*, Window, unsigned long, XSetWindowAttributes*);

// A black background, and the picture kept centred when the window changes size.
bool SetBlackBehind(const X11Window& x) {
  using BlackPixelOf = unsigned long (*)(Display*, int);
  using DefaultScreenOf = int (*)(Display*);
  auto change = reinterpret_cast<ChangeAttributes>(dlsym(x.lib, "XChangeWindowAttributes"));
  auto black = reinterpret_cast<BlackPixelOf>(dlsym(x.lib, "XBlackPixel"));
  auto screen = reinterpret_cast<DefaultScreenOf>(dlsym(x.lib, "XDefaultScreen"));
  if (change == nullptr || black == nullptr || screen == nullptr) return false;
  XSetWindowAttributes attributes{};
  attributes.background_pixel = black(x.display, screen(x.display));
  attributes.bit_gravity = CenterGravity;
  change(x.display, x.window, CWBackPixel | CWBitGravity, &attributes);
  return true;
}

}  // namespace

bool BlackBehindWindow(SDL_Window* window) {
  X11Window x;
  return OnX11(window, &x) && SetBlackBehind(x);
}

bool PictureBehindNextSize(SDL_Window* window, const uint32_t* pixels, int pitch, int width, int height,
                           const SDL_Rect& lit) {
  X11Window x;
  if (width <= 0 || height <= 0 || !OnX11(window, &x)) return false;
  using GetAttributes = Status (*)(Display*, Window, XWindowAttributes*);
  using CreatePixmap = Pixmap (*)(Display*, Drawable, unsigned, unsigned, unsigned);
  using FreePixmap = int (*)(Display*, Pixmap);
  using CreateGc = GC (*)(Display*, Drawable, unsigned long, XGCValues*);
  using FreeGc = int (*)(Display*, GC);
  using FillRectangle = int (*)(Display*, Drawable, GC, int, int, unsigned, unsigned);
  using InitImage = Status (*)(XImage*);
  using PutImage = int (*)(Display*, Drawable, GC, XImage*, int, int, int, int, unsigned, unsigned);
  auto getAttributes = reinterpret_cast<GetAttributes>(dlsym(x.lib, "XGetWindowAttributes"));
  auto createPixmap = reinterpret_cast<CreatePixmap>(dlsym(x.lib, "XCreatePixmap"));
  auto freePixmap = reinterpret_cast<FreePixmap>(dlsym(x.lib, "XFreePixmap"));
  auto createGc = reinterpret_cast<CreateGc>(dlsym(x.lib, "XCreateGC"));
  auto freeGc = reinterpret_cast<FreeGc>(dlsym(x.lib, "XFreeGC"));
  auto fill = reinterpret_cast<FillRectangle>(dlsym(x.lib, "XFillRectangle"));
  auto initImage = reinterpret_cast<InitImage>(dlsym(x.lib, "XInitImage"));
  auto putImage = reinterpret_cast<PutImage>(dlsym(x.lib, "XPutImage"));
  auto change = reinterpret_cast<ChangeAttributes>(dlsym(x.lib, "XChangeWindowAttributes"));
  if (getAttributes == nullptr || createPixmap == nullptr || freePixmap == nullptr || createGc == nullptr ||
      freeGc == nullptr || fill == nullptr || initImage == nullptr || putImage == nullptr || change == nullptr) {
    return false;
  }
  // The words go as they are: only to a window whose pixels are 0x00RRGGBB in 24 bits.
  XWindowAttributes kind{};
  if (getAttributes(x.display, x.window, &kind) == 0 || kind.depth != 24 || kind.visual == nullptr ||
      kind.visual->red_mask != 0xFF0000 || kind.visual->green_mask != 0xFF00 ||
      kind.visual->blue_mask != 0xFF) {
    return false;
  }
  XImage image{};
  image.width = width;
  image.height = height;
  image.format = ZPixmap;
  image.data = reinterpret_cast<char*>(const_cast<uint32_t*>(pixels));
  image.byte_order = SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst;
  image.bitmap_unit = 32;
  image.bitmap_bit_order = image.byte_order;
  image.bitmap_pad = 32;
  image.depth = 24;
  image.bytes_per_line = pitch;
  image.bits_per_pixel = 32;
  image.red_mask = 0xFF0000;
  image.green_mask = 0xFF00;
  image.blue_mask = 0xFF;
  if (initImage(&image) == 0) return false;
  SDL_Rect all{0, 0, width, height}, sent{};
  if (!SDL_IntersectRect(&lit, &all, &sent)) sent = SDL_Rect{0, 0, 0, 0};
  const Pixmap picture =
      createPixmap(x.display, x.window, static_cast<unsigned>(width), static_cast<unsigned>(height), 24);
  XGCValues black{};  // foreground 0: black in a 0x00RRGGBB visual
  GC gc = createGc(x.display, picture, GCForeground, &black);
  // Black made by the server, and only the rest sent.
  fill(x.display, picture, gc, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height));
  if (sent.w > 0 && sent.h > 0) {
    putImage(x.display, picture, gc, &image, sent.x, sent.y, sent.x, sent.y, static_cast<unsigned>(sent.w),
             static_cast<unsigned>(sent.h));
  }
  freeGc(x.display, gc);
  XSetWindowAttributes attributes{};
  attributes.background_pixmap = picture;
  attributes.bit_gravity = ForgetGravity;  // a new size is painted all from the background
  change(x.display, x.window, CWBackPixmap | CWBitGravity, &attributes);
  freePixmap(x.display, picture);  // the server keeps it while it is the background
  return true;
}

void PictureBehindDone(SDL_Window* window) {
  X11Window x;
  if (OnX11(window, &x)) SetBlackBehind(x);
}

namespace {

// The Xlib calls that ask the window manager for fullscreen, looked up in SDL's libX11.
struct WmCalls {
  using InternAtom = Atom (*)(Display*, const char*, Bool);
  using GetProperty = int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                              unsigned long*, unsigned char**);
  using ChangeProperty = int (*)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int);
  using SendEvent = Status (*)(Display*, Window, Bool, long, XEvent*);
  using Simple = int (*)(Display*);
  using Free = int (*)(void*);
  using RootOf = Window (*)(Display*);
  InternAtom internAtom = nullptr;
  GetProperty getProperty = nullptr;
  ChangeProperty changeProperty = nullptr;
  SendEvent sendEvent = nullptr;
  Simple flush = nullptr;
  Free free = nullptr;
  RootOf root = nullptr;
  Display* display = nullptr;
  Window window = 0;
};

// The calls and the window's X display and window; false when the window is not an X11 one.
bool LookUpWmCalls(SDL_Window* window, WmCalls* c) {
  X11Window x;
  if (!OnX11(window, &x)) return false;
  void* x11 = x.lib;
  c->internAtom = reinterpret_cast<WmCalls::InternAtom>(dlsym(x11, "XInternAtom"));
  c->getProperty = reinterpret_cast<WmCalls::GetProperty>(dlsym(x11, "XGetWindowProperty"));
  c->changeProperty = reinterpret_cast<WmCalls::ChangeProperty>(dlsym(x11, "XChangeProperty"));
  c->sendEvent = reinterpret_cast<WmCalls::SendEvent>(dlsym(x11, "XSendEvent"));
  c->flush = reinterpret_cast<WmCalls::Simple>(dlsym(x11, "XFlush"));
  c->free = reinterpret_cast<WmCalls::Free>(dlsym(x11, "XFree"));
  c->root = reinterpret_cast<WmCalls::RootOf>(dlsym(x11, "XDefaultRootWindow"));
  c->display = x.display;
  c->window = x.window;
  return c->internAtom != nullptr && c->getProperty != nullptr && c->changeProperty != nullptr &&
         c->sendEvent != nullptr && c->flush != nullptr && c->free != nullptr && c->root != nullptr;
}

// Whether the running window manager says it handles fullscreen windows (the root window's
// _NET_SUPPORTED list names _NET_WM_STATE_FULLSCREEN).
bool ManagerOffersFullscreen(const WmCalls& c) {
  const Atom supported = c.internAtom(c.display, "_NET_SUPPORTED", True);
  const Atom full = c.internAtom(c.display, "_NET_WM_STATE_FULLSCREEN", True);
  if (supported == None || full == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (c.getProperty(c.display, c.root(c.display), supported, 0, 4096, False, XA_ATOM, &type, &format, &count, &after,
                    &data) != Success) {
    return false;
  }
  bool found = false;
  if (data != nullptr && type == XA_ATOM && format == 32) {
    const auto* atoms = reinterpret_cast<const Atom*>(data);  // Xlib gives format-32 items as longs
    for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == full;
  }
  if (data != nullptr) c.free(data);
  return found;
}

// Whether the window is on the screen (a _NET_WM_STATE message is for a mapped window; before
// that the window carries its state in the property itself).
bool Shown(SDL_Window* window) { return (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) != 0; }

// A _NET_WM_STATE request to the window manager: action 1 adds, 0 removes.
void SendState(const WmCalls& c, long action, Atom first, Atom second) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = c.window;
  e.xclient.message_type = c.internAtom(c.display, "_NET_WM_STATE", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = action;
  e.xclient.data.l[1] = static_cast<long>(first);
  e.xclient.data.l[2] = static_cast<long>(second);
  e.xclient.data.l[3] = 1;  // from a normal application
  c.sendEvent(c.display, c.root(c.display), False, SubstructureNotifyMask | SubstructureRedirectMask, &e);
}

}  // namespace

Connection ConnectionOf(SDL_Window* window) {
  Connection c;
  X11Window x;
  if (!OnX11(window, &x)) return c;
  c.eventsQueued = reinterpret_cast<int (*)(Display_*, int)>(dlsym(x.lib, "XEventsQueued"));  // QueuedAlready is 0
  if (c.eventsQueued == nullptr) return c;
  c.fd = ConnectionNumber(x.display);
  c.display = reinterpret_cast<Display_*>(x.display);
  return c;
}

bool CanAskFullscreen(SDL_Window* window) {
  WmCalls c;
  return LookUpWmCalls(window, &c) && ManagerOffersFullscreen(c);
}

bool AskFullscreen(SDL_Window* window, bool fullscreen) {
  WmCalls c;
  if (!LookUpWmCalls(window, &c) || !ManagerOffersFullscreen(c)) return false;
  const Atom full = c.internAtom(c.display, "_NET_WM_STATE_FULLSCREEN", False);
  if (!Shown(window)) {
    // Not yet managed: the state the manager takes the window in.
    const Atom state = c.internAtom(c.display, "_NET_WM_STATE", False);
    c.changeProperty(c.display, c.window, state, XA_ATOM, 32, PropModeReplace,
                     reinterpret_cast<const unsigned char*>(&full), fullscreen ? 1 : 0);
  } else {
    SendState(c, fullscreen ? 1 : 0, full, None);
    if (!fullscreen) {
      // Some managers mark a window that leaves fullscreen maximised: it goes back to what it was.
      const bool maximised = (SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED) != 0;
      SendState(c, maximised ? 1 : 0, c.internAtom(c.display, "_NET_WM_STATE_MAXIMIZED_VERT", False),
                c.internAtom(c.display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    }
  }
  c.flush(c.display);
  return true;
}

#else

void WatchForLoss(SDL_Window*, void (*)()) {}
bool BlackBehindWindow(SDL_Window*) { return false; }
bool PictureBehindNextSize(SDL_Window*, const uint32_t*, int, int, int, const SDL_Rect&) { return false; }
void PictureBehindDone(SDL_Window*) {}
bool CanAskFullscreen(SDL_Window*) { return false; }
Connection ConnectionOf(SDL_Window*) { return Connection{}; }
bool AskFullscreen(SDL_Window*, bool) { return false; }

#endif

}  // namespace sdl_display
