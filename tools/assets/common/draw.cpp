// Drawing primitives of the asset builder.
#include "common/draw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace assets {

// Pixels that fall outside the image are dropped by Image::Set, so callers may draw partly off the
// edge; a width or height of zero or less draws nothing.
void FillRect(Image& img, int x, int y, int w, int h, Rgb c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) img.Set(i, j, c);
}

// A pixel is filled when its centre (x + 0.5, y + 0.5) lies inside the ellipse; the loops run over
// the floor-to-ceil bounding box so no edge pixel is missed, e.g. cx 10, rx 2 tests columns 8 to
// 12, and column 8 (centre 8.5, dx -0.75) passes when dy is small enough.
void FillEllipse(Image& img, double cx, double cy, double rx, double ry, Rgb c) {
  for (int y = static_cast<int>(std::floor(cy - ry)); y <= static_cast<int>(std::ceil(cy + ry)); ++y)
    for (int x = static_cast<int>(std::floor(cx - rx)); x <= static_cast<int>(std::ceil(cx + rx)); ++x) {
      const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      if (dx * dx + dy * dy <= 1.0) img.Set(x, y, c);
    }
}

void Ball(Image& img, double cx, double cy, double rx, double ry, const Ramp& ramp) {
  // Light comes from the upper left and a little toward the viewer.
  const double lx = -0.55, ly = -0.62, lz = 0.56;
  for (int y = static_cast<int>(std::floor(cy - ry)); y <= static_cast<int>(std::ceil(cy + ry)); ++y)
    for (int x = static_cast<int>(std::floor(cx - rx)); x <= static_cast<int>(std::ceil(cx + rx)); ++x) {
      const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      const double d2 = dx * dx + dy * dy;
      if (d2 > 1.0) continue;
      // dz is the height of a unit sphere above this point, so (dx, dy, dz) is the surface normal.
      const double dz = std::sqrt(1.0 - d2);
      // The dot product of the normal with the light picks the tone: the centre (0, 0, 1) gives
      // 0.56, mid tone; dx = dy = -0.5 gives 0.275 + 0.31 + 0.396 = 0.98, light; the lower right
      // falls to 0.12 or below, dark.
      const double lit = dx * lx + dy * ly + dz * lz;
      img.Set(x, y, lit > 0.62 ? ramp[2] : lit > 0.12 ? ramp[1] : ramp[0]);
    }
}

// Even-odd crossing test on a ray to the right of (x, y); the straddle test is half-open, so a
// vertex exactly at height y is counted once, and it also guarantees the two y values differ, so
// the division never divides by zero.
static bool InsidePolygon(const std::vector<std::array<double, 2>>& p, double x, double y) {
  bool inside = false;
  // j starts at the last vertex, so the closing edge from the last point back to the first is
  // included.
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
    if ((p[i][1] > y) != (p[j][1] > y) &&
        x < (p[j][0] - p[i][0]) * (y - p[i][1]) / (p[j][1] - p[i][1]) + p[i][0])
      inside = !inside;
  }
  return inside;
}

void FillPolygon(Image& img, const std::vector<std::array<double, 2>>& points, Rgb c) {
  if (points.size() < 3) return;
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
  for (const auto& p : points) {
    x0 = std::min(x0, p[0]), y0 = std::min(y0, p[1]), x1 = std::max(x1, p[0]), y1 = std::max(y1, p[1]);
  }
  for (int y = static_cast<int>(std::floor(y0)); y <= static_cast<int>(std::ceil(y1)); ++y)
    for (int x = static_cast<int>(std::floor(x0)); x <= static_cast<int>(std::ceil(x1)); ++x)
      if (InsidePolygon(points, x + 0.5, y + 0.5)) img.Set(x, y, c);
}

void ShadedPolygon(Image& img, const std::vector<std::array<double, 2>>& points, const Ramp& ramp) {
  Image mask(img.width, img.height);
  // The mask is the size of img, so parts of the polygon outside the picture are cut off; colour 1
  // is simply a non-black marker.
  FillPolygon(mask, points, 1);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      if (!mask.Opaque(x, y)) continue;
      Rgb c = ramp[1];
      // A transparent neighbour to the left or above gives the light tone; the dark test runs
      // after it, so a pixel on both kinds of edge ends dark, and the extra (x + 2, y + 2) check
      // makes the dark rim two pixels wide on lower-right diagonals.
      if (!mask.Opaque(x - 1, y) || !mask.Opaque(x, y - 1) || !mask.Opaque(x - 1, y - 1)) c = ramp[2];
      if (!mask.Opaque(x + 1, y) || !mask.Opaque(x, y + 1) || !mask.Opaque(x + 1, y + 1) ||
          !mask.Opaque(x + 2, y + 2))
        c = ramp[0];
      img.Set(x, y, c);
    }
}

void Line(Image& img, double x0, double y0, double x1, double y1, Rgb c) {
  // One step per pixel of the longer extent plus one, sampled at t = 0 to 1 inclusive, so both
  // ends are plotted and no gap opens: (0,0) to (3,1) gives steps 4 and columns 0, 0, 1, 2, 3.
  const int steps = static_cast<int>(std::ceil(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)))) + 1;
  for (int i = 0; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    img.Set(static_cast<int>(std::floor(x0 + (x1 - x0) * t)), static_cast<int>(std::floor(y0 + (y1 - y0) * t)), c);
  }
}

void ThickLine(Image& img, double x0, double y0, double x1, double y1, double width, Rgb c) {
  const double len = std::hypot(x1 - x0, y1 - y0);
  // Discs are stamped every half pixel of length, close enough that the stroke has no notches.
  const int steps = static_cast<int>(std::ceil(len * 2)) + 1;
  for (int i = 0; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    FillEllipse(img, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2, width / 2, c);
  }
}

void Outline(Image& img, Rgb outline) {
  // Neighbours are read from this copy, so outline pixels set in this pass never trigger more
  // outline; a second call with another colour adds a ring outside the first.
  const Image src = img;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      if (src.Opaque(x, y)) continue;
      const int nx[4] = {x - 1, x + 1, x, x};
      const int ny[4] = {y, y, y - 1, y + 1};
      for (int k = 0; k < 4; ++k) {
        const Rgb n = src.At(nx[k], ny[k]);
        // Neighbours already in the outline colour do not count, and off-image neighbours read as
        // clear.
        if (n != kClear && n != outline) {
          img.Set(x, y, outline);
          break;
        }
      }
    }
}

// Unlike Outline, this recolours the `inside` pixels themselves; reading src keeps pixels already
// changed from affecting their neighbours.
void Contour(Image& img, Rgb inside, Rgb against, Rgb line) {
  const Image src = img;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      if (src.At(x, y) != inside) continue;
      if (src.At(x + 1, y) == against || src.At(x, y + 1) == against || src.At(x - 1, y) == against ||
          src.At(x, y - 1) == against)
        img.Set(x, y, line);
    }
}

// Black source pixels are skipped, so they never overwrite dst.
void Blit(Image& dst, const Image& src, int x, int y) {
  for (int j = 0; j < src.height; ++j)
    for (int i = 0; i < src.width; ++i)
      if (src.Opaque(i, j)) dst.Set(x + i, y + j, src.At(i, j));
}

// Nearest-neighbour scaling: each source pixel becomes a scale x scale block via integer division.
void BlitScaled(Image& dst, const Image& src, int x, int y, int scale) {
  for (int j = 0; j < src.height * scale; ++j)
    for (int i = 0; i < src.width * scale; ++i)
      if (src.Opaque(i / scale, j / scale)) dst.Set(x + i, y + j, src.At(i / scale, j / scale));
}

bool Dither(int x, int y, double t) {
  static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  // A cell is on when its threshold (k + 0.5) / 16 is below t: t 0 turns none on, t 1 all 16, t
  // 0.5 the eight cells holding 0 to 7.
  return (kBayer[y & 3][x & 3] + 0.5) / 16.0 < t;
}

// No validation: the lead byte alone sets the length, and a sequence cut off at the end keeps the
// bits read so far; "も" (E3 82 82) gives 3, then 0xC2, then 0x3082.
std::vector<uint32_t> DecodeUtf8(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k <= extra && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

bool Font::Load(const std::string& hexPath) {
  std::ifstream in(hexPath);
  if (!in) {
    std::fprintf(stderr, "cannot read font %s\n", hexPath.c_str());
    return false;
  }
  std::string line;
  while (std::getline(in, line)) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    // std::stoul throws on text that is not hex.
    const uint32_t cp = static_cast<uint32_t>(std::stoul(line.substr(0, colon), nullptr, 16));
    // Only what the builder draws: ASCII, kana, the full-width digits and a few symbols.
    if (!(cp < 0x80 || (cp >= 0x3000 && cp < 0x3100) || (cp >= 0xFF00 && cp < 0xFF70))) continue;
    const std::string hex = line.substr(colon + 1);
    GlyphBits g;
    // 64 hex digits means 16 rows of four digits (16 px wide); anything else is read as two digits
    // per row.
    g.width = hex.size() == 64 ? 16 : 8;
    const int digits = g.width / 4;
    for (int r = 0; r < 16; ++r)
      g.rows.push_back(static_cast<uint16_t>(std::stoul(hex.substr(r * digits, digits), nullptr, 16)));
    glyphs_.push_back({cp, g});
  }
  // Glyph relies on this order for its binary search; std::sort is not stable, so which of two
  // lines with the same code point is found is not fixed.
  std::sort(glyphs_.begin(), glyphs_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return !glyphs_.empty();
}

// width is written only on a hit, so callers preset the value they want for unknown code points.
const std::vector<uint16_t>* Font::Glyph(uint32_t codePoint, int* width) const {
  auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), codePoint,
                             [](const auto& a, uint32_t cp) { return a.first < cp; });
  if (it == glyphs_.end() || it->first != codePoint) return nullptr;
  *width = it->second.width;
  return &it->second.rows;
}

int Font::Width(const std::string& utf8) const {
  int w = 0;
  for (uint32_t cp : DecodeUtf8(utf8)) {
    // Unknown code points count as 8 px, the same advance Draw gives them.
    int gw = 8;
    Glyph(cp, &gw);
    w += gw;
  }
  return w;
}

void Font::Draw(Image& img, int x, int y, const std::string& utf8, Rgb c, int scale) const {
  for (uint32_t cp : DecodeUtf8(utf8)) {
    int gw = 8;
    const auto* rows = Glyph(cp, &gw);
    if (rows != nullptr)
      for (int r = 0; r < 16; ++r)
        for (int b = 0; b < gw; ++b)
          if ((*rows)[r] & (1u << (gw - 1 - b))) FillRect(img, x + b * scale, y + r * scale, scale, scale, c);
    x += gw * scale;
  }
}

}  // namespace assets
