// switch_sampler: watches the game's window through a switch of its size (fullscreen, maximised,
// resized) the way a player's eye would, from the X server's own picture of the screen every few
// milliseconds. Before the switch it keeps the window's picture (a still title); after it, each
// sample of the window is one of: `right` (the 1x picture scaled as the window's size wants it,
// centred), `black` (nothing but black) or `other` (anything else: an old picture, the old size in
// a corner, a half-made one). A test program for scripts/switch-check; never installed.
//
//   switch_sampler WINDOW MS ACTION [SHOT_PREFIX]
//     ACTION: key:KEYS (pressed with xdotool), maximise, unmaximise, size:WxH
// Prints `start X Y W H` (the window before the action), `action T` (the steady clock in ms when the
// action was sent), one `sample T X Y W H STATE` line per sample, and `first-right T`; writes SHOT_PREFIX-N.ppm for the first samples that are
// not right.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kWidth = 385, kHeight = 450;
constexpr int kEveryMs = 10;
constexpr int kShotsKept = 4;

double NowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Geometry {
  int x = 0, y = 0, w = 0, h = 0;
};

Geometry WindowGeometry(Display* d, Window w) {
  Geometry g;
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a)) return g;
  Window child;
  XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &g.x, &g.y, &child);
  g.w = a.width;
  g.h = a.height;
  return g;
}

// One shared-memory image of the whole screen, so that a look at the screen costs the X server one
// copy and no trip of the pixels through its socket (which would slow the game being measured).
struct ScreenImage {
  XImage* image = nullptr;
  XShmSegmentInfo shm{};
};

bool OpenScreenImage(Display* d, ScreenImage* s) {
  if (!XShmQueryExtension(d)) return false;
  const int screen = DefaultScreen(d);
  s->image = XShmCreateImage(d, DefaultVisual(d, screen), static_cast<unsigned>(DefaultDepth(d, screen)), ZPixmap,
                             nullptr, &s->shm, static_cast<unsigned>(DisplayWidth(d, screen)),
                             static_cast<unsigned>(DisplayHeight(d, screen)));
  if (s->image == nullptr) return false;
  s->shm.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(s->image->bytes_per_line) * s->image->height, IPC_CREAT | 0600);
  if (s->shm.shmid < 0) return false;
  s->shm.shmaddr = s->image->data = static_cast<char*>(shmat(s->shm.shmid, nullptr, 0));
  shmctl(s->shm.shmid, IPC_RMID, nullptr);  // gone once both sides let go
  s->shm.readOnly = False;
  return XShmAttach(d, &s->shm) != 0;
}

ScreenImage screenImage;

// The window's pixels as 0xRRGGBB.
std::vector<uint32_t> Grab(Display* d, const Geometry& g) {
  std::vector<uint32_t> out;
  const int screenW = DisplayWidth(d, DefaultScreen(d)), screenH = DisplayHeight(d, DefaultScreen(d));
  if (g.w <= 0 || g.h <= 0 || g.x < 0 || g.y < 0 || g.x + g.w > screenW || g.y + g.h > screenH) return out;
  if (!XShmGetImage(d, DefaultRootWindow(d), screenImage.image, 0, 0, AllPlanes)) return out;
  XImage* image = screenImage.image;
  out.resize(static_cast<size_t>(g.w) * g.h);
  for (int y = 0; y < g.h; ++y) {
    if (image->bits_per_pixel == 32) {
      const auto* row =
          reinterpret_cast<const uint32_t*>(image->data + static_cast<size_t>(g.y + y) * image->bytes_per_line) + g.x;
      for (int x = 0; x < g.w; ++x) out[static_cast<size_t>(y) * g.w + x] = row[x] & 0xFFFFFF;
    } else {
      for (int x = 0; x < g.w; ++x) out[static_cast<size_t>(y) * g.w + x] = XGetPixel(image, g.x + x, g.y + y) & 0xFFFFFF;
    }
  }
  return out;
}

// Where the picture goes in a window of this size, as the game places it (whole multiples,
// centred; smaller than itself in a smaller window).
struct Layout {
  int x, y, w, h;
};
Layout Place(int w, int h) {
  if (w < kWidth || h < kHeight) {
    int pw = w, ph = h;
    if (static_cast<long long>(w) * kHeight <= static_cast<long long>(h) * kWidth) {
      ph = w * kHeight / kWidth;
    } else {
      pw = h * kWidth / kHeight;
    }
    return Layout{(w - pw) / 2, (h - ph) / 2, pw, ph};
  }
  const int s = std::max(1, std::min(w / kWidth, h / kHeight));
  return Layout{(w - kWidth * s) / 2, (h - kHeight * s) / 2, kWidth * s, kHeight * s};
}

const char* Classify(const std::vector<uint32_t>& shot, const Geometry& g, const std::vector<uint32_t>& one) {
  if (shot.empty()) return "none";
  size_t lit = 0;
  for (uint32_t p : shot) lit += (p & 0xE0E0E0) != 0;
  if (lit * 1000 < shot.size()) return "black";
  const Layout l = Place(g.w, g.h);
  if (l.w < kWidth) return "other";  // not measured: shrinking scales with filtering
  // The 1x picture's pixels, each at the middle of its block, on a sparse grid.
  const int s = l.w / kWidth;
  for (int y = 1; y < kHeight; y += 7) {
    for (int x = 1; x < kWidth; x += 5) {
      const size_t at = static_cast<size_t>(l.y + y * s + s / 2) * g.w + l.x + x * s + s / 2;
      if (shot[at] != one[static_cast<size_t>(y) * kWidth + x]) return "other";
    }
  }
  return "right";
}

void SavePpm(const std::string& file, const std::vector<uint32_t>& shot, const Geometry& g) {
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (f == nullptr) return;
  std::fprintf(f, "P6\n%d %d\n255\n", g.w, g.h);
  for (uint32_t p : shot) {
    const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                  static_cast<unsigned char>(p)};
    std::fwrite(rgb, 1, 3, f);
  }
  std::fclose(f);
}

void SetMaximised(Display* d, Window w, bool on) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "_NET_WM_STATE", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = on ? 1 : 0;
  e.xclient.data.l[1] = static_cast<long>(XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_VERT", False));
  e.xclient.data.l[2] = static_cast<long>(XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
  e.xclient.data.l[3] = 1;
  XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XFlush(d);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: switch_sampler WINDOW MS ACTION [SHOT_PREFIX]\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    std::fprintf(stderr, "switch_sampler: no display\n");
    return 1;
  }
  if (!OpenScreenImage(d, &screenImage)) {
    std::fprintf(stderr, "switch_sampler: no shared-memory images on this display\n");
    return 1;
  }
  const Window window = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
  const double span = std::atof(argv[2]);
  const std::string action = argv[3];
  const std::string prefix = argc > 4 ? argv[4] : "";

  const Geometry start = WindowGeometry(d, window);
  const Layout startAt = Place(start.w, start.h);
  std::vector<uint32_t> one;
  if (startAt.w < kWidth) {
    std::fprintf(stderr, "switch_sampler: the window must show the picture whole first (it is %dx%d)\n", start.w,
                 start.h);
    return 1;
  }
  // The picture at 1x, from the middle of each of its blocks.
  const std::vector<uint32_t> first = Grab(d, start);
  if (first.empty()) return 1;
  const int s0 = startAt.w / kWidth;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      one.push_back(first[static_cast<size_t>(startAt.y + y * s0 + s0 / 2) * start.w + startAt.x + x * s0 + s0 / 2]);
    }
  }

  std::printf("start %d %d %d %d\n", start.x, start.y, start.w, start.h);
  const double sentAt = NowMs();
  std::printf("action %.1f\n", sentAt);
  if (action.rfind("key:", 0) == 0) {
    std::thread([key = action.substr(4)] { std::system(("xdotool key " + key).c_str()); }).detach();
  } else if (action == "maximise" || action == "unmaximise") {
    SetMaximised(d, window, action == "maximise");
  } else if (action.rfind("size:", 0) == 0) {
    int w = 0, h = 0;
    std::sscanf(action.c_str() + 5, "%dx%d", &w, &h);
    XResizeWindow(d, window, static_cast<unsigned>(w), static_cast<unsigned>(h));
    XFlush(d);
  }

  // The samples that were not right, written out after the last sample: writing one takes longer
  // than the time between samples.
  struct Kept {
    std::vector<uint32_t> shot;
    Geometry g;
  };
  std::vector<Kept> kept;
  double firstRight = -1;
  for (double next = sentAt; NowMs() - sentAt < span; next += kEveryMs) {
    while (NowMs() < next) std::this_thread::sleep_for(std::chrono::microseconds(500));
    const double t = NowMs();
    const Geometry g = WindowGeometry(d, window);
    const std::vector<uint32_t> shot = Grab(d, g);
    const char* state = Classify(shot, g, one);
    std::printf("sample %.1f %d %d %d %d %s\n", t, g.x, g.y, g.w, g.h, state);
    const bool moved = g.w != start.w || g.h != start.h;
    if (std::strcmp(state, "right") == 0) {
      if (moved && firstRight < 0) firstRight = t;
    } else if (!prefix.empty() && kept.size() < kShotsKept && !shot.empty()) {
      kept.push_back(Kept{shot, g});
    }
  }
  std::printf("first-right %.1f\n", firstRight);
  for (size_t i = 0; i < kept.size(); ++i) SavePpm(prefix + "-" + std::to_string(i + 1) + ".ppm", kept[i].shot, kept[i].g);
  XCloseDisplay(d);
  return 0;
}
