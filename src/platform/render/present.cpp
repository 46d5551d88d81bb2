// The framebuffer into a window's pixels: placement, and a copy of only what changed, so that an
// unchanged frame costs no copy at all and a changed one at most one.
#include "platform/render/present.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/platform.h"
#include "platform/render/render.h"
#include "platform/render/render_internal.h"

namespace render {
namespace {

// The framebuffer columns and rows whose block's top-left pixel lands inside the target.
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

// Framebuffer pixels [x0, x1) of a row, copied to where they go. Until the first difference is
// found they are compared first and left alone when equal, so that a frame drawn again the same is
// not copied or sent at all, while a changed frame is compared only up to its first change.
// Inlined into each caller: the copy of what changed calls it for every run of changed pixels.
[[gnu::always_inline]] inline bool CopySpan(const Target& t, Placement p, const uint32_t* frame, int row, int x0, int x1,
                                            bool compare) {
  const int s = p.scale;
  const uint32_t* src = frame + static_cast<size_t>(row) * kScreenWidth;
  const int y = p.y + row * s;
  uint32_t* dst = TargetRow(t, y) + p.x;
  if (s == 1) {
    const size_t bytes = static_cast<size_t>(x1 - x0) * 4;
    if (compare && std::memcmp(dst + x0, src + x0, bytes) == 0) return false;
    std::memcpy(dst + x0, src + x0, bytes);
    return true;
  }
  int c = x0;
  if (compare) {
    while (c < x1 && dst[c * s] == src[c]) ++c;
    if (c == x1) return false;
  }
  const int right = std::min(t.width - p.x, x1 * s);
  for (; c < x1; ++c) std::fill_n(dst + c * s, std::min(s, right - c * s), src[c]);
  for (int j = 1; j < s && y + j < t.height; ++j) {
    std::memcpy(TargetRow(t, y + j) + p.x + x0 * s, dst + x0 * s, static_cast<size_t>(right - x0 * s) * 4);
  }
  return true;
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

bool ShrinkToWindow(int windowWidth, int windowHeight, Area* into) {
  if (windowWidth >= kScreenWidth && windowHeight >= kScreenHeight) return false;
  if (windowWidth <= 0 || windowHeight <= 0) {
    *into = Area{0, 0, 0, 0};
    return true;
  }
  int w = windowWidth, h = windowHeight;
  if (static_cast<long long>(windowWidth) * kScreenHeight <= static_cast<long long>(windowHeight) * kScreenWidth) {
    h = std::max(1, static_cast<int>(static_cast<long long>(windowWidth) * kScreenHeight / kScreenWidth));
  } else {
    w = std::max(1, static_cast<int>(static_cast<long long>(windowHeight) * kScreenWidth / kScreenHeight));
  }
  *into = Area{(windowWidth - w) / 2, (windowHeight - h) / 2, w, h};
  return true;
}

bool CopyChanged(const Target& target, Placement p, bool all, Area* written) {
  const uint32_t* frame = Pixels();
  if (all) MarkAllChanged();
  const uint64_t* chunks = ChangedChunks();
  const Visible v = VisiblePart(target, p);
  int left = kScreenWidth, right = 0, top = kScreenHeight, bottom = 0;
  bool differs = false;
  for (int row = v.row0; row < v.row1; ++row) {
    ForEachRun(chunks[row], [&](int x0, int x1) {
      x0 = std::max(x0, v.col0);
      x1 = std::min(x1, v.col1);
      if (x0 >= x1 || !CopySpan(target, p, frame, row, x0, x1, !differs)) return;
      differs = true;
      left = std::min(left, x0);
      right = std::max(right, x1);
      top = std::min(top, row);
      bottom = row + 1;
    });
  }
  ForgetChanges();
  if (!differs) return false;
  written->x = p.x + left * p.scale;
  written->y = p.y + top * p.scale;
  written->w = std::min(target.width, p.x + right * p.scale) - written->x;
  written->h = std::min(target.height, p.y + bottom * p.scale) - written->y;
  return true;
}

void CopyAll(const Target& target, Placement p) {
  const uint32_t* frame = Pixels();
  const Visible v = VisiblePart(target, p);
  if (v.col0 >= v.col1) return;
  for (int row = v.row0; row < v.row1; ++row) CopySpan(target, p, frame, row, v.col0, v.col1, false);
}

}  // namespace render
