// The software framebuffer, the image store behind the image handles, and the image and line
// drawing operations of platform.h. Both backends draw through here, so tests see the real pixels.
#include "platform/render/render.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/common/game_files.h"
#include "platform/common/paths.h"
#include "platform/platform.h"
#include "platform/render/png_reader.h"
#include "platform/render/png_writer.h"
#include "platform/render/render_internal.h"

namespace render {
namespace {

// A rotated, mirrored and scaled copy of an image, placed relative to the integer centre it is
// drawn at. Pixels outside the turned picture carry kOutside so they are never drawn.
constexpr uint32_t kOutside = 0xFF000000u;

struct TurnedCopy {
  int left, top;  // offset of the copy's top-left from the draw centre
  int width, height;
  std::vector<uint32_t> pixels;
};

struct TurnKey {
  uint64_t angleBits;
  uint64_t scaleBits;
  int mirror;
  bool operator==(const TurnKey& o) const {
    return angleBits == o.angleBits && scaleBits == o.scaleBits && mirror == o.mirror;
  }
};
struct TurnKeyHash {
  size_t operator()(const TurnKey& k) const {
    uint64_t h = k.angleBits * 0x9E3779B97F4A7C15ull;
    h ^= (k.scaleBits + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2));
    h ^= static_cast<uint64_t>(k.mirror) * 0xBF58476D1CE4E5B9ull;
    return static_cast<size_t>(h ^ (h >> 31));
  }
};

struct ImageData {
  std::string key;  // host path it was decoded from
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB; fully transparent pixels are black
  std::unordered_map<TurnKey, TurnedCopy, TurnKeyHash> turned;
};

// Bullets come in whole degrees, so the copies per image stay few; the limit only guards against
// a picture turned through endless real angles.
constexpr size_t kTurnedCachePixelLimit = 8u << 20;

struct State {
  bool ready = false;
  std::vector<uint32_t> frame;
  // Index = handle - kFirstHandle. Handles are never reused, so a stale handle stays invalid.
  std::vector<std::shared_ptr<ImageData>> handles;
  std::unordered_map<std::string, std::weak_ptr<ImageData>> byPath;
  size_t turnedPixels = 0;
  bool drawPixels = true;
  Observer observer;
};

constexpr int kFirstHandle = 1;

State& S() {
  static State state;
  return state;
}

void EnsureReady() {
  if (!S().ready) Init();
}

ImageData* Find(int handle) {
  State& s = S();
  if (handle < kFirstHandle) return nullptr;
  size_t i = static_cast<size_t>(handle - kFirstHandle);
  if (i >= s.handles.size()) return nullptr;
  return s.handles[i].get();
}

void Report(const DrawEvent& e) {
  if (S().observer.onDraw) S().observer.onDraw(e);
}

uint32_t Be32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// A PNG file whose chunks, up to IEND, all lie inside it: nullptr, else what is wrong with it.
// libpng is never given a file that ends inside a chunk, and some such files made it loop for
// ever when its reads ran past the end.
const char* WholePng(const uint8_t* d, size_t size) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size == 0) return "an empty file";
  if (size < sizeof kSignature || std::memcmp(d, kSignature, sizeof kSignature) != 0) return "not a PNG picture";
  size_t pos = sizeof kSignature;
  constexpr size_t kFrame = 12;  // length, type, CRC
  while (size - pos >= kFrame) {
    const uint32_t length = Be32(d + pos);
    if (length > size - pos - kFrame) return "a PNG picture cut short (a chunk runs past the end of the file)";
    const bool end = std::memcmp(d + pos + 4, "IEND", 4) == 0;
    pos += kFrame + length;
    if (end) return nullptr;
  }
  return "a PNG picture cut short (its end chunk is missing)";
}

// The header's width and height, read before anything is decoded: libpng would allocate whatever
// they ask for (gigabytes for a picture of a few hundred bytes) before it finds the data missing.
// The header comes first in every PNG file; a file that starts otherwise is refused. Empty when
// they are within the limits, else what is wrong.
std::string DimensionsProblem(const uint8_t* d, size_t size) {
  constexpr size_t kHeaderEnd = 8 + 8 + 13;  // signature, chunk length and type, header fields
  if (size < kHeaderEnd || Be32(d + 8) != 13 || std::memcmp(d + 12, "IHDR", 4) != 0) {
    return "a damaged PNG picture (it does not start with its header)";
  }
  const uint32_t width = Be32(d + 16), height = Be32(d + 20);
  if (width >= 1 && height >= 1 && width <= kMostPictureSide && height <= kMostPictureSide) return "";
  const std::string side = std::to_string(kMostPictureSide);
  return "a picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels, more than the " + side +
         " x " + side + " the game decodes";
}

// The picture, or nullptr with *problem saying why it cannot be used.
std::shared_ptr<ImageData> Decode(const void* file, size_t size, std::string* problem) {
  const auto* bytes = static_cast<const uint8_t*>(file);
  if (file == nullptr || size == 0) {
    *problem = "an empty file";
    return nullptr;
  }
  // The game's pictures are PNG files; other bytes never reach a decoder.
  if (const char* broken = WholePng(bytes, size)) {
    *problem = broken;
    return nullptr;
  }
  *problem = DimensionsProblem(bytes, size);
  if (!problem->empty()) return nullptr;
  std::string decodeProblem;
  SDL_Surface* loaded = png_reader::Decode(bytes, size, &decodeProblem);
  if (loaded == nullptr) {
    *problem = "a damaged PNG picture (" + decodeProblem + ")";
    return nullptr;
  }
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (argb == nullptr) {
    *problem = "out of memory";
    return nullptr;
  }
  auto data = std::make_shared<ImageData>();
  data->width = argb->w;
  data->height = argb->h;
  data->pixels.resize(static_cast<size_t>(argb->w) * argb->h);
  SDL_LockSurface(argb);
  for (int y = 0; y < argb->h; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                            static_cast<size_t>(y) * static_cast<size_t>(argb->pitch));
    for (int x = 0; x < argb->w; ++x) {
      uint32_t p = row[x];
      // The back buffer has no alpha: a see-through pixel becomes the transparent colour, black.
      data->pixels[static_cast<size_t>(y) * argb->w + x] = (p >> 24) < 128 ? 0u : (p & 0xFFFFFFu);
    }
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return data;
}

int AddHandle(std::shared_ptr<ImageData> data) {
  State& s = S();
  s.handles.push_back(std::move(data));
  return static_cast<int>(s.handles.size()) - 1 + kFirstHandle;
}

void Blit(const uint32_t* src, int srcWidth, int srcHeight, int x, int y, bool transparent) {
  uint32_t* frame = S().frame.data();
  int x0 = std::max(0, x), x1 = std::min(kScreenWidth, x + srcWidth);
  int y0 = std::max(0, y), y1 = std::min(kScreenHeight, y + srcHeight);
  if (x0 >= x1 || y0 >= y1) return;
  MarkDrawn(x0, y0, x1, y1);
  for (int row = y0; row < y1; ++row) {
    const uint32_t* s = src + static_cast<size_t>(row - y) * srcWidth + (x0 - x);
    uint32_t* d = frame + static_cast<size_t>(row) * kScreenWidth + x0;
    int n = x1 - x0;
    // Every pixel is written, with itself where nothing shows: a select the compiler turns into
    // vector code, where a store under a branch stays one pixel at a time.
    if (transparent) {
      for (int i = 0; i < n; ++i) {
        uint32_t p = s[i];
        d[i] = (p != 0 && !(p & kOutside)) ? p : d[i];
      }
    } else {
      for (int i = 0; i < n; ++i) {
        uint32_t p = s[i];
        d[i] = !(p & kOutside) ? p : d[i];
      }
    }
  }
}

// Where a turned picture lands around its integer centre, and what each target pixel shows.
// Every target pixel samples the picture at its centre (nearest neighbour). An odd side's centre
// falls mid-pixel, so the picture is anchored on a pixel centre along that side: at angle 0 and
// scale 1 the result equals DrawImage at (x - w/2, y - h/2), and quarter turns stay on the source
// pixel grid.
struct Turn {
  const ImageData* img;
  bool mirror;
  double c, s, inv, ox, oy, cx, cy;
  int left, top, right, bottom;  // target rectangle around the centre, right/bottom exclusive

  Turn(const ImageData& image, double scale, double angle, int mirrorFlag)
      : img(&image), mirror(mirrorFlag != 0) {
    c = Cos(angle);
    s = Sin(angle);
    inv = 1.0 / scale;
    double w = image.width * scale, h = image.height * scale;
    double fx = w / 2 - std::floor(w / 2), fy = h / 2 - std::floor(h / 2);
    ox = std::fabs(c) * fx + std::fabs(s) * fy;
    oy = std::fabs(s) * fx + std::fabs(c) * fy;
    double halfW = (std::fabs(c) * w + std::fabs(s) * h) / 2;
    double halfH = (std::fabs(s) * w + std::fabs(c) * h) / 2;
    left = static_cast<int>(std::floor(ox - halfW)) - 1;
    top = static_cast<int>(std::floor(oy - halfH)) - 1;
    right = static_cast<int>(std::ceil(ox + halfW)) + 2;
    bottom = static_cast<int>(std::ceil(oy + halfH)) + 2;
    cx = image.width / 2.0;
    cy = image.height / 2.0;
  }

  // The pixel at offset (i, j) from the centre, or kOutside.
  uint32_t At(int i, int j) const {
    double u = i + 0.5 - ox, v = j + 0.5 - oy;
    double sx = (c * u + s * v) * inv + cx;
    double sy = (-s * u + c * v) * inv + cy;
    if (!(sx >= 0 && sy >= 0 && sx < img->width && sy < img->height)) return kOutside;
    int px = static_cast<int>(sx), py = static_cast<int>(sy);
    if (mirror) px = img->width - 1 - px;
    return img->pixels[static_cast<size_t>(py) * img->width + px];
  }

  double Area() const { return static_cast<double>(right - left) * (bottom - top); }
};

// A copy small enough to cache, trimmed to the rows and columns the picture reaches (a turned
// bullet is mostly corners).
TurnedCopy MakeTurned(const Turn& turn) {
  int minI = turn.right, maxI = turn.left - 1, minJ = turn.bottom, maxJ = turn.top - 1;
  for (int j = turn.top; j < turn.bottom; ++j) {
    for (int i = turn.left; i < turn.right; ++i) {
      if (turn.At(i, j) & kOutside) continue;
      minI = std::min(minI, i), maxI = std::max(maxI, i), minJ = std::min(minJ, j), maxJ = std::max(maxJ, j);
    }
  }
  TurnedCopy t{};
  if (maxI < minI) return t;
  t.left = minI;
  t.top = minJ;
  t.width = maxI - minI + 1;
  t.height = maxJ - minJ + 1;
  t.pixels.resize(static_cast<size_t>(t.width) * t.height);
  for (int j = 0; j < t.height; ++j)
    for (int i = 0; i < t.width; ++i) t.pixels[static_cast<size_t>(j) * t.width + i] = turn.At(minI + i, minJ + j);
  return t;
}

// A picture turned or enlarged beyond what is worth caching is sampled straight onto the screen.
void DrawTurnedDirect(const Turn& turn, int x, int y, bool transparent) {
  uint32_t* frame = S().frame.data();
  long long x0 = std::max<long long>(0, static_cast<long long>(x) + turn.left);
  long long x1 = std::min<long long>(kScreenWidth, static_cast<long long>(x) + turn.right);
  long long y0 = std::max<long long>(0, static_cast<long long>(y) + turn.top);
  long long y1 = std::min<long long>(kScreenHeight, static_cast<long long>(y) + turn.bottom);
  if (x0 < x1 && y0 < y1) {
    MarkDrawn(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1));
  }
  for (long long py = y0; py < y1; ++py) {
    for (long long px = x0; px < x1; ++px) {
      uint32_t p = turn.At(static_cast<int>(px - x), static_cast<int>(py - y));
      if ((p & kOutside) || (transparent && p == 0)) continue;
      frame[py * kScreenWidth + px] = p;
    }
  }
}

constexpr double kCachedCopyMaxArea = 256.0 * 256.0;

uint64_t Bits(double d) {
  uint64_t b;
  std::memcpy(&b, &d, sizeof b);
  return b;
}

void PutPixel(int x, int y, uint32_t colour) {
  if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return;
  S().frame[static_cast<size_t>(y) * kScreenWidth + x] = colour;
}

}  // namespace

// ---- Internal helpers for the other render files -------------------------------------------------
uint32_t* MutablePixels() {
  EnsureReady();
  return S().frame.data();
}

void ReportDraw(const DrawEvent& e) { Report(e); }

bool DrawingPixels() {
  EnsureReady();
  return S().drawPixels;
}

// ---- render.h ------------------------------------------------------------------------------------
void Init() {
  State& s = S();
  s.frame.assign(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0u);
  s.ready = true;
  ResetFrameBook();
}

void Shutdown() {
  State& s = S();
  // Handles are dropped but the numbering goes on, so a handle from before stays invalid after.
  for (auto& h : s.handles) h.reset();
  s.byPath.clear();
  s.turnedPixels = 0;
  s.frame.clear();
  s.frame.shrink_to_fit();
  s.ready = false;
  ResetFrameBook();
}

const uint32_t* Pixels() {
  EnsureReady();
  SettleDrawing();
  return S().frame.data();
}

bool SavePng(const char* hostFile) {
  EnsureReady();
  return png_writer::SaveRgb(Pixels(), kScreenWidth, kScreenHeight, hostFile);
}

void SetObserver(const Observer& observer) { S().observer = observer; }

void BytesHeld(size_t* pictures, size_t* turnedCopies, size_t* framebuffer) {
  State& s = S();
  *pictures = 0;
  std::vector<const ImageData*> seen;
  for (const auto& h : s.handles) {
    if (!h || std::find(seen.begin(), seen.end(), h.get()) != seen.end()) continue;
    seen.push_back(h.get());
    *pictures += h->pixels.size() * sizeof(uint32_t);
  }
  *turnedCopies = s.turnedPixels * sizeof(uint32_t);
  *framebuffer = s.frame.size() * sizeof(uint32_t);
}

void SetDrawPixels(bool on) {
  ForgetFrames();
  S().drawPixels = on;
}

int LoadImageFromMemory(const void* file, size_t size, std::string* problem) {
  EnsureReady();
  ForgetFrames();  // a handle that drew nothing may draw now
  std::string why;
  std::shared_ptr<ImageData> data = Decode(file, size, &why);
  if (problem != nullptr) *problem = why;
  return data ? AddHandle(std::move(data)) : -1;
}

bool ReadPicture(const char* gamePath, int* width, int* height, std::vector<uint32_t>* pixels) {
  std::vector<uint8_t> file;
  if (gamePath == nullptr || !game_files::Read(HostPath(gamePath), game_files::Kind::Picture, file)) return false;
  std::string problem;
  std::shared_ptr<ImageData> data = Decode(file.data(), file.size(), &problem);
  if (!data) return false;
  *width = data->width;
  *height = data->height;
  *pixels = std::move(data->pixels);
  return true;
}

}  // namespace render

using render::DrawEvent;

// ---- platform.h: drawing -------------------------------------------------------------------------
int SetDrawTarget(int target) { return target == kBackBuffer ? 0 : -1; }

int ClearScreen() {
  render::EnsureReady();
  render::ClearFrame();
  render::Report(DrawEvent{DrawEvent::Clear, 0, 0, 0, 0, 0, 0.0, 0.0, 0, nullptr});
  return 0;
}

int LoadImage(const char* path, int /*flag*/) {
  render::EnsureReady();
  render::ForgetFrames();  // a handle that drew nothing may draw now
  render::State& s = render::S();
  int handle = -1;
  if (path != nullptr) {
    const std::string host = HostPath(path);
    std::shared_ptr<render::ImageData> shared;
    auto it = s.byPath.find(host);
    if (it != s.byPath.end()) shared = it->second.lock();
    if (shared) {
      handle = render::AddHandle(std::move(shared));
    } else {
      // Decoded from the file's bytes, the same way as any image from memory.
      std::vector<uint8_t> file;
      std::string whyNot;
      if (game_files::Read(host, game_files::Kind::Picture, file, &whyNot)) {
        handle = render::LoadImageFromMemory(file.data(), file.size(), &whyNot);
      }
      if (handle == -1) game_files::Skipped(host, whyNot);
      if (render::ImageData* img = render::Find(handle)) {
        img->key = host;
        s.byPath[host] = s.handles[static_cast<size_t>(handle - render::kFirstHandle)];
      }
    }
  }
  if (s.observer.onLoad) s.observer.onLoad(path ? path : "", handle);
  return handle;
}

int DeleteImage(int image, int /*logFlag*/) {
  render::State& s = render::S();
  render::ImageData* img = render::Find(image);
  if (img == nullptr) return -1;
  render::ForgetFrames();  // what the previous frame drew with it is no longer drawn the same
  std::string key = img->key;
  size_t turned = 0;
  for (const auto& kv : img->turned) turned += kv.second.pixels.size();
  auto& slot = s.handles[static_cast<size_t>(image - render::kFirstHandle)];
  bool last = slot.use_count() == 1;
  slot.reset();
  if (last) {
    s.byPath.erase(key);
    s.turnedPixels -= std::min(s.turnedPixels, turned);
  }
  return 0;
}

int GetImageSize(int image, int* width, int* height) {
  render::ImageData* img = render::Find(image);
  if (img == nullptr) return -1;
  if (width) *width = img->width;
  if (height) *height = img->height;
  return 0;
}

namespace render {
namespace {

void DrawImagePixels(const DrawOp& op) {
  ImageData* img = Find(op.handle);
  if (img == nullptr) return;
  Blit(img->pixels.data(), img->width, img->height, op.x, op.y, op.transparent != 0);
}

void DrawRotatedPixels(const DrawOp& op) {
  ImageData* img = Find(op.handle);
  if (img == nullptr) return;
  State& s = S();
  TurnKey key{Bits(op.angle), Bits(op.scale), op.mirror ? 1 : 0};
  auto it = img->turned.find(key);
  if (it == img->turned.end()) {
    Turn turn(*img, op.scale, op.angle, key.mirror);
    if (turn.Area() > kCachedCopyMaxArea) {
      DrawTurnedDirect(turn, op.x, op.y, op.transparent != 0);
      return;
    }
    if (s.turnedPixels > kTurnedCachePixelLimit) {
      for (auto& h : s.handles) {
        if (h) h->turned.clear();
      }
      s.turnedPixels = 0;
    }
    TurnedCopy copy = MakeTurned(turn);
    s.turnedPixels += copy.pixels.size();
    it = img->turned.emplace(key, std::move(copy)).first;
  }
  const TurnedCopy& t = it->second;
  Blit(t.pixels.data(), t.width, t.height, op.x + t.left, op.y + t.top, op.transparent != 0);
}

void DrawLinePixels(const DrawOp& op) {
  const int x1 = op.x, y1 = op.y, x2 = op.x2, y2 = op.y2, thickness = op.thickness;
  uint32_t colour = static_cast<uint32_t>(op.handle) & 0xFFFFFFu;
  if (thickness <= 1) {
    MarkDrawn(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1);
    int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    int x = x1, y = y1;
    for (;;) {
      PutPixel(x, y, colour);
      if (x == x2 && y == y2) break;
      int e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        x += sx;
      }
      if (e2 <= dx) {
        err += dx;
        y += sy;
      }
    }
    return;
  }
  // A thick line covers every pixel whose centre lies within half the thickness of the segment.
  double half = thickness / 2.0;
  int minX = std::max(0, static_cast<int>(std::floor(std::min(x1, x2) - half)));
  int maxX = std::min(kScreenWidth - 1, static_cast<int>(std::ceil(std::max(x1, x2) + half)));
  int minY = std::max(0, static_cast<int>(std::floor(std::min(y1, y2) - half)));
  int maxY = std::min(kScreenHeight - 1, static_cast<int>(std::ceil(std::max(y1, y2) + half)));
  MarkDrawn(minX, minY, maxX + 1, maxY + 1);
  double ax = x1 + 0.5, ay = y1 + 0.5;
  double vx = x2 - x1, vy = y2 - y1;
  double len2 = vx * vx + vy * vy;
  double limit = half * half;
  for (int py = minY; py <= maxY; ++py) {
    for (int px = minX; px <= maxX; ++px) {
      double wx = px + 0.5 - ax, wy = py + 0.5 - ay;
      double t = len2 > 0 ? std::clamp((wx * vx + wy * vy) / len2, 0.0, 1.0) : 0.0;
      double ex = wx - t * vx, ey = wy - t * vy;
      if (ex * ex + ey * ey <= limit) PutPixel(px, py, colour);
    }
  }
}

}  // namespace

void Execute(const DrawOp& op, const char* text) {
  switch (op.kind) {
    case DrawOp::Image:
      DrawImagePixels(op);
      break;
    case DrawOp::Rotated:
      DrawRotatedPixels(op);
      break;
    case DrawOp::Line:
      DrawLinePixels(op);
      break;
    case DrawOp::Text:
      DrawUtf8(op.x, op.y, text, op.handle);
      break;
  }
}

}  // namespace render

int DrawImage(int x, int y, int image, int transparent) {
  render::EnsureReady();
  render::Report(DrawEvent{DrawEvent::Image, image, x, y, 0, 0, 1.0, 0.0, 0, nullptr});
  if (render::Find(image) == nullptr) return -1;
  if (!render::S().drawPixels) return 0;
  render::Submit({render::DrawOp::Image, image, x, y, 0, 0, 0, transparent});
  return 0;
}

int DrawImageRotated(int x, int y, double scale, double angle, int image, int transparent, int mirror) {
  render::EnsureReady();
  render::Report(DrawEvent{DrawEvent::Rotated, image, x, y, 0, 0, scale, angle, mirror, nullptr});
  if (render::Find(image) == nullptr) return -1;
  // Past these a picture covers the whole screen many times over, or the sums lose their pixels.
  if (!(scale > 0) || !(scale < 4096) || !std::isfinite(angle) || std::fabs(angle) > 1e9) return -1;
  if (!render::S().drawPixels) return 0;
  render::Submit({render::DrawOp::Rotated, image, x, y, 0, 0, 0, transparent, mirror, scale, angle});
  return 0;
}

int DrawLine(int x1, int y1, int x2, int y2, int color, int thickness) {
  render::EnsureReady();
  render::Report(DrawEvent{DrawEvent::Line, color, x1, y1, x2, y2, 1.0, 0.0, 0, nullptr});
  // Far-off points would make the walk below endless; nothing beyond this can reach the screen
  // with a sane thickness anyway.
  const int kFar = 1 << 20;
  if (std::abs(x1) > kFar || std::abs(y1) > kFar || std::abs(x2) > kFar || std::abs(y2) > kFar) return -1;
  if (!render::S().drawPixels) return 0;
  render::Submit({render::DrawOp::Line, color, x1, y1, x2, y2, thickness});
  return 0;
}
