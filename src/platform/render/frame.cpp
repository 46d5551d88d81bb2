// The framebuffer's bookkeeping between frames. It knows which pixels (by row, in chunks of 8
// columns) were drawn since the screen was last all black, so ClearScreen clears only those, and
// since the window last showed them, so a flip copies only those; and it keeps each frame's drawing
// calls: a frame that repeats the one before call for call (a page of text left on screen, a line
// written again over itself every frame) is never drawn again. Every call paints pixels whose
// colour depends on the call alone, so calls drawn again straight over their own result change
// nothing, whether or not the frame began with ClearScreen.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/render/render_internal.h"

namespace render {
namespace {

constexpr uint64_t kFullRow = kChunks == 64 ? ~0ull : (1ull << kChunks) - 1;
// Past this share of the chunks one clear of the whole framebuffer is quicker than chunk by chunk.
constexpr int kClearAllChunks = kChunks * kScreenHeight / 2;

struct Book {
  uint64_t dirty[kScreenHeight] = {};    // drawn since the framebuffer was last all black
  uint64_t changed[kScreenHeight] = {};  // written since the window last showed them
  std::vector<DrawOp> ops;           // this frame's calls since its last ClearScreen, or its start
  std::vector<char> text;            // their texts' characters, each ended by a nul
  std::vector<DrawOp> previous;      // the last shown frame's calls (since its last ClearScreen)
  std::vector<char> previousText;
  bool previousCleared = false;      // `previous` followed a ClearScreen
  bool previousValid = false;        // `previous` were the last calls drawn (over black, if cleared)
  bool cleared = false;              // this frame has had a ClearScreen
  bool deferring = false;            // the calls so far repeat `previous`: nothing drawn yet
  size_t matched = 0;                // how many of `previous` they repeat
  bool touched = false;              // pixels written since the last flip
};

Book& B() {
  static Book book;
  return book;
}

uint64_t ColumnBits(int x0, int x1) {
  const int c0 = x0 / kChunk, c1 = (x1 - 1) / kChunk;
  const uint64_t upTo = c1 == 63 ? ~0ull : (1ull << (c1 + 1)) - 1;
  return upTo & ~((1ull << c0) - 1);
}

// The set bits of a word, counted in a few steps (the generic processor has no instruction for
// it, and the library's routine is a call per row).
int Ones(uint64_t v) {
  v -= (v >> 1) & 0x5555555555555555ull;
  v = (v & 0x3333333333333333ull) + ((v >> 2) & 0x3333333333333333ull);
  v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<int>((v * 0x0101010101010101ull) >> 56);
}

void ClearNow() {
  Book& b = B();
  uint32_t* frame = MutablePixels();
  int chunks = 0;
  for (uint64_t row : b.dirty) chunks += Ones(row);
  if (chunks > kClearAllChunks) {
    std::fill(frame, frame + kScreenWidth * kScreenHeight, 0u);
  } else {
    for (int y = 0; y < kScreenHeight; ++y) {
      uint32_t* row = frame + y * kScreenWidth;
      ForEachRun(b.dirty[y], [row](int x0, int x1) { std::fill(row + x0, row + x1, 0u); });
    }
  }
  for (int y = 0; y < kScreenHeight; ++y) {
    b.changed[y] |= b.dirty[y];
    b.dirty[y] = 0;
  }
  if (chunks > 0) b.touched = true;
}

// The repeated calls so far stop being only counted: clear (if the frame has), and draw them.
void Materialize() {
  Book& b = B();
  b.deferring = false;
  if (b.cleared) ClearNow();
  for (const DrawOp& op : b.ops) Execute(op, b.text.data() + op.textAt);
}

bool SameOp(const DrawOp& a, const char* aText, const DrawOp& b, const char* bText) {
  return a.kind == b.kind && a.handle == b.handle && a.x == b.x && a.y == b.y && a.x2 == b.x2 && a.y2 == b.y2 &&
         a.thickness == b.thickness && a.transparent == b.transparent && a.mirror == b.mirror &&
         std::memcmp(&a.scale, &b.scale, sizeof a.scale) == 0 && std::memcmp(&a.angle, &b.angle, sizeof a.angle) == 0 &&
         a.textLength == b.textLength && (a.textLength == 0 || std::memcmp(aText, bText, a.textLength) == 0);
}

void Record(DrawOp op, const char* text) {
  Book& b = B();
  if (text != nullptr) {
    op.textAt = static_cast<uint32_t>(b.text.size());
    b.text.insert(b.text.end(), text, text + op.textLength + 1);
  }
  b.ops.push_back(op);
}

}  // namespace

void MarkDrawn(int x0, int y0, int x1, int y1) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, kScreenWidth);
  y1 = std::min(y1, kScreenHeight);
  if (x0 >= x1 || y0 >= y1) return;
  Book& b = B();
  const uint64_t bits = ColumnBits(x0, x1);
  for (int y = y0; y < y1; ++y) {
    b.dirty[y] |= bits;
    b.changed[y] |= bits;
  }
  b.touched = true;
}

void ClearFrame() {
  Book& b = B();
  b.ops.clear();
  b.text.clear();
  b.matched = 0;
  b.cleared = true;
  if (b.previousValid && b.previousCleared && !b.touched) {
    b.deferring = true;  // the framebuffer still holds the previous frame, drawn over black
    return;
  }
  b.deferring = false;  // what a frame without a clear so far left undrawn is cleared away anyway
  ClearNow();
}

void Submit(const DrawOp& call, const char* text) {
  Book& b = B();
  DrawOp op = call;
  if (text != nullptr) op.textLength = static_cast<uint32_t>(std::strlen(text));
  if (!b.cleared && b.ops.empty() && b.previousValid && !b.touched) {
    b.deferring = true;  // the first call of a frame drawn over the last one, whose calls came last
  }
  if (b.deferring) {
    if (b.matched < b.previous.size()) {
      const DrawOp& before = b.previous[b.matched];
      if (SameOp(op, text, before, b.previousText.data() + before.textAt)) {
        ++b.matched;
        Record(op, text);
        return;
      }
    }
    Materialize();
  }
  Execute(op, text);
  Record(op, text);
}

void SettleDrawing() {
  if (B().deferring) Materialize();
}

bool EndFrame() {
  Book& b = B();
  bool repeated = false;
  if (b.deferring) {
    if (b.matched == b.previous.size()) {
      // The framebuffer already holds exactly this frame.
      repeated = true;
      b.deferring = false;
    } else {
      Materialize();
    }
  }
  if (!repeated) {
    std::swap(b.ops, b.previous);
    std::swap(b.text, b.previousText);
    b.previousCleared = b.cleared;
    b.previousValid = true;
  }
  b.ops.clear();
  b.text.clear();
  b.matched = 0;
  b.cleared = false;
  b.touched = false;
  return repeated;
}

void ForgetFrames() {
  SettleDrawing();
  B().previousValid = false;
}

void ResetFrameBook() {
  Book& b = B();
  b.ops.clear();
  b.text.clear();
  b.previous.clear();
  b.previousText.clear();
  b.previousCleared = b.previousValid = b.cleared = b.deferring = b.touched = false;
  b.matched = 0;
  std::fill(std::begin(b.dirty), std::end(b.dirty), 0ull);
  std::fill(std::begin(b.changed), std::end(b.changed), kFullRow);
}

const uint64_t* ChangedChunks() { return B().changed; }

void ForgetChanges() { std::fill(std::begin(B().changed), std::end(B().changed), 0ull); }

void MarkAllChanged() { std::fill(std::begin(B().changed), std::end(B().changed), kFullRow); }

}  // namespace render
