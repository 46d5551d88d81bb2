// The framebuffer into a window's pixels: placement, and the compare-then-copy that makes an
// unchanged frame cost no copy at all and a changed one exactly one.
#include "platform/render/present.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/platform.h"
#include "platform/render/render.h"

namespace render {
namespace {

// The framebuffer rows and columns whose block's top-left pixel lands inside the target.
struct Visible {
  int col0, col1, row0, row1;  // ends exclusive
};

int CeilDiv(int a, int b) { return a >= 0 ? (a + b - 1) / b : -((-a) / b); }
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

Visible VisiblePart(const Target& t, Placement p) {
  const int s = p.scale;
  Visible v;
  v.col0 = std::max(0, CeilDiv(-p.x, s));
  v.col1 = std::min(kScreenWidth, FloorDiv(t.width - 1 - p.x, s) + 1);
  v.row0 = std::max(0, CeilDiv(-p.y, s));
  v.row1 = std::min(kScreenHeight, FloorDiv(t.height - 1 - p.y, s) + 1);
  return v;
}

uint32_t* TargetRow(const Target& t, int y) {
  return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(t.pixels) + static_cast<std::ptrdiff_t>(y) * t.pitch);
}

bool RowShown(const Target& t, Placement p, const Visible& v, const uint32_t* frame, int row) {
  const uint32_t* src = frame + static_cast<size_t>(row) * kScreenWidth;
  const uint32_t* dst = TargetRow(t, p.y + row * p.scale) + p.x;
  if (p.scale == 1) {
    return std::memcmp(dst + v.col0, src + v.col0, static_cast<size_t>(v.col1 - v.col0) * 4) == 0;
  }
  for (int c = v.col0; c < v.col1; ++c) {
    if (dst[c * p.scale] != src[c]) return false;
  }
  return true;
}

void CopyRow(const Target& t, Placement p, const Visible& v, const uint32_t* frame, int row) {
  const int s = p.scale;
  const uint32_t* src = frame + static_cast<size_t>(row) * kScreenWidth;
  const int y = p.y + row * s;
  uint32_t* first = TargetRow(t, y);
  if (s == 1) {
    std::memcpy(first + p.x + v.col0, src + v.col0, static_cast<size_t>(v.col1 - v.col0) * 4);
    return;
  }
  const int left = p.x + v.col0 * s;
  const int right = std::min(t.width, p.x + v.col1 * s);
  for (int c = v.col0; c < v.col1; ++c) {
    const int x = p.x + c * s;
    const int n = std::min(s, t.width - x);
    std::fill_n(first + x, n, src[c]);
  }
  for (int j = 1; j < s && y + j < t.height; ++j) {
    std::memcpy(TargetRow(t, y + j) + left, first + left, static_cast<size_t>(right - left) * 4);
  }
}

}  // namespace

Placement PlaceInWindow(int windowWidth, int windowHeight) {
  Placement p;
  p.scale = std::max(1, std::min(windowWidth / kScreenWidth, windowHeight / kScreenHeight));
  p.x = (windowWidth - kScreenWidth * p.scale) / 2;
  p.y = (windowHeight - kScreenHeight * p.scale) / 2;
  return p;
}

bool CoversWindow(Placement p, int windowWidth, int windowHeight) {
  return p.x <= 0 && p.y <= 0 && p.x + kScreenWidth * p.scale >= windowWidth &&
         p.y + kScreenHeight * p.scale >= windowHeight;
}

bool CopyChangedRows(const Target& target, Placement p, int* top, int* bottom) {
  const uint32_t* frame = Pixels();
  const Visible v = VisiblePart(target, p);
  if (v.col0 >= v.col1 || v.row0 >= v.row1) return false;
  // From the top and from the bottom to the first row that differs: a playing frame differs within
  // a few rows either way, and an unchanged one is read once and never written.
  int first = v.row0;
  while (first < v.row1 && RowShown(target, p, v, frame, first)) ++first;
  if (first == v.row1) return false;
  int last = v.row1 - 1;
  while (last > first && RowShown(target, p, v, frame, last)) --last;
  for (int row = first; row <= last; ++row) CopyRow(target, p, v, frame, row);
  *top = p.y + first * p.scale;
  *bottom = std::min(target.height, p.y + (last + 1) * p.scale);
  return true;
}

}  // namespace render
