// Text in fixed cells from the baked Unifont glyphs: 8 px for a half-width character, 16 px for a
// full-width one, 16 px high. A line is as wide as its Shift-JIS bytes, which layout relies on.
#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "platform/platform.h"
#include "platform/render/render_internal.h"

namespace render {
namespace {

constexpr int kCellHeight = 16;

// Decodes one UTF-8 character; a malformed byte counts as one character of its own (U+FFFD).
uint32_t NextCodePoint(const unsigned char*& p) {
  unsigned char b = *p++;
  if (b < 0x80) return b;
  int extra;
  uint32_t cp;
  if ((b & 0xE0) == 0xC0) {
    extra = 1;
    cp = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    extra = 2;
    cp = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    extra = 3;
    cp = b & 0x07;
  } else {
    return 0xFFFD;
  }
  for (int i = 0; i < extra; ++i) {
    if ((*p & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (*p++ & 0x3F);
  }
  return cp;
}

// Half-width in Shift-JIS: the single-byte codes (ASCII and half-width katakana).
int CellWidth(uint32_t cp) { return (cp < 0x80 || (cp >= 0xFF61 && cp <= 0xFF9F)) ? 8 : 16; }

int FindGlyph(uint32_t cp) {
  if (cp > 0xFFFF) return -1;
  const uint16_t* begin = font::kGlyphCodes;
  const uint16_t* end = font::kGlyphCodes + font::kGlyphCount;
  const uint16_t* it = std::lower_bound(begin, end, static_cast<uint16_t>(cp));
  return (it != end && *it == cp) ? static_cast<int>(it - begin) : -1;
}

// zoom draws each dot of the glyph as a zoom x zoom block.
void DrawGlyph(uint32_t* frame, int x, int y, int cell, int glyph, uint32_t colour, int zoom) {
  int width = font::kGlyphWidths[glyph];
  // A narrow Unifont glyph in a full-width cell (Greek, Cyrillic, a few symbols) sits in its middle.
  int left = x + (cell > width ? (cell - width) / 2 : 0) * zoom;
  int shown = std::min(width, cell);
  const uint16_t* rows = font::kGlyphRows + glyph * 16;
  for (int r = 0; r < kCellHeight * zoom; ++r) {
    int py = y + r;
    if (py < 0 || py >= kScreenHeight) continue;
    uint16_t bits = rows[r / zoom];
    if (bits == 0) continue;
    uint32_t* line = frame + static_cast<size_t>(py) * kScreenWidth;
    for (int c = 0; c < shown * zoom; ++c) {
      if (!(bits & (0x8000u >> (c / zoom)))) continue;
      int px = left + c;
      if (px >= 0 && px < kScreenWidth) line[px] = colour;
    }
  }
}

// Writes text into frame (a 385 x 450 picture); gives where the pen ends.
int WriteText(uint32_t* frame, int x, int y, const char* text, int color, int zoom) {
  uint32_t colour = static_cast<uint32_t>(color) & 0xFFFFFFu;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  int penX = x;
  while (*p) {
    uint32_t cp = NextCodePoint(p);
    int cell = CellWidth(cp) * zoom;
    if (cp > 0x20 && penX < kScreenWidth && penX + cell > 0 && y < kScreenHeight && y + kCellHeight * zoom > 0) {
      int glyph = FindGlyph(cp);
      if (glyph >= 0) DrawGlyph(frame, penX, y, cell / zoom, glyph, colour, zoom);
    }
    penX += cell;
  }
  return penX;
}

}  // namespace

void DrawUtf8(int x, int y, const char* text, int color) {
  const int penX = WriteText(MutablePixels(), x, y, text, color, 1);
  MarkDrawn(x, y, penX, y + kCellHeight);
}

int TextWidth(const char* utf8) {
  if (utf8 == nullptr) return 0;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8);
  int width = 0;
  while (*p) width += CellWidth(NextCodePoint(p));
  return width;
}

bool HasGlyph(uint32_t codePoint) { return FindGlyph(codePoint) >= 0; }

void MakePausePicture(uint32_t* out) {
  const uint32_t* frame = Pixels();
  // Three eighths of each channel: the frame stays recognisable behind the word.
  for (int i = 0; i < kScreenWidth * kScreenHeight; ++i) {
    uint32_t p = frame[i];
    out[i] = ((p >> 2) & 0x3F3F3Fu) + ((p >> 3) & 0x1F1F1Fu);
  }
  constexpr int kZoom = 2;
  const char* word = "PAUSE";
  const int x = (kScreenWidth - TextWidth(word) * kZoom) / 2;
  const int y = (kScreenHeight - kCellHeight * kZoom) / 2;
  WriteText(out, x, y, word, 0xFFFFFF, kZoom);
}

}  // namespace render

// The edge colour is not drawn: the game always passes 0, and its font has no edge.
int DrawText(int x, int y, const char* text, int color, int /*edgeColor*/) {
  if (text == nullptr) return -1;
  render::ReportDraw(render::DrawEvent{render::DrawEvent::Text, color, x, y, 0, 0, 1.0, 0.0, 0, text});
  if (!render::DrawingPixels()) return 0;
  render::Submit({render::DrawOp::Text, color, x, y}, text);
  return 0;
}

int DrawTextFormat(int x, int y, int color, const char* format, ...) {
  if (format == nullptr) return -1;
  char buffer[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return DrawText(x, y, buffer, color, 0);
}
