// Text in fixed cells from the baked Unifont glyphs: 8 px for a half-width character, 16 px for a
// full-width one, 16 px high. A line is as wide as its Shift-JIS bytes, which layout relies on.
#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstddef>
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

int SearchGlyph(uint32_t cp) {
  if (cp > 0xFFFF) return -1;
  const uint16_t* begin = font::kGlyphCodes;
  const uint16_t* end = font::kGlyphCodes + font::kGlyphCount;
  const uint16_t* it = std::lower_bound(begin, end, static_cast<uint16_t>(cp));
  return (it != end && *it == cp) ? static_cast<int>(it - begin) : -1;
}

// ASCII, most of what the game writes every frame, from a table made once.
int FindGlyph(uint32_t cp) {
  static const auto ascii = [] {
    std::array<int, 128> table{};
    for (uint32_t c = 0; c < table.size(); ++c) table[c] = SearchGlyph(c);
    return table;
  }();
  return cp < ascii.size() ? ascii[cp] : SearchGlyph(cp);
}

// A picture that text is written into: the framebuffer, or one the size of the window's overlays.
struct Canvas {
  uint32_t* pixels;
  int width, height;  // the row length is width
};

// zoom draws each dot of the glyph as a zoom x zoom block.
void DrawGlyph(const Canvas& canvas, int x, int y, int cell, int glyph, uint32_t colour, int zoom) {
  int width = font::kGlyphWidths[glyph];
  // A narrow Unifont glyph in a full-width cell (Greek, Cyrillic, a few symbols) sits in its middle.
  int left = x + (cell > width ? (cell - width) / 2 : 0) * zoom;
  int shown = std::min(width, cell);
  const uint16_t* rows = font::kGlyphRows + glyph * 16;
  if (zoom == 1) {
    // Dot by dot along each row's set bits (a glyph's rows are mostly empty).
    const uint32_t inCell = 0xFFFFu & (0xFFFFu << (16 - shown));
    for (int r = 0; r < kCellHeight; ++r) {
      const int py = y + r;
      if (py < 0 || py >= canvas.height) continue;
      uint32_t bits = rows[r] & inCell;
      uint32_t* line = canvas.pixels + static_cast<size_t>(py) * canvas.width;
      while (bits != 0) {
        const int c = __builtin_clz(bits) - 16;  // the leftmost dot left
        bits &= ~(0x8000u >> c);
        const int px = left + c;
        if (px >= 0 && px < canvas.width) line[px] = colour;
      }
    }
    return;
  }
  for (int r = 0; r < kCellHeight * zoom; ++r) {
    int py = y + r;
    if (py < 0 || py >= canvas.height) continue;
    uint16_t bits = rows[r / zoom];
    if (bits == 0) continue;
    uint32_t* line = canvas.pixels + static_cast<size_t>(py) * canvas.width;
    for (int c = 0; c < shown * zoom; ++c) {
      if (!(bits & (0x8000u >> (c / zoom)))) continue;
      int px = left + c;
      if (px >= 0 && px < canvas.width) line[px] = colour;
    }
  }
}

// Writes text into the canvas; gives where the pen ends.
int WriteText(const Canvas& canvas, int x, int y, const char* text, int color, int zoom) {
  uint32_t colour = static_cast<uint32_t>(color) & 0xFFFFFFu;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  int penX = x;
  while (*p) {
    uint32_t cp = NextCodePoint(p);
    int cell = CellWidth(cp) * zoom;
    if (cp > 0x20 && penX < canvas.width && penX + cell > 0 && y < canvas.height && y + kCellHeight * zoom > 0) {
      int glyph = FindGlyph(cp);
      if (glyph >= 0) DrawGlyph(canvas, penX, y, cell / zoom, glyph, colour, zoom);
    }
    penX += cell;
  }
  return penX;
}

Canvas Screen(uint32_t* pixels) { return Canvas{pixels, kScreenWidth, kScreenHeight}; }

}  // namespace

void DrawUtf8(int x, int y, const char* text, int color) {
  const int penX = WriteText(Screen(MutablePixels()), x, y, text, color, 1);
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
  WriteText(Screen(out), x, y, word, 0xFFFFFF, kZoom);
}

void MakePanel(const char* const* lines, int count, int zoom, Panel* out) {
  int widest = 0;
  for (int i = 0; i < count; ++i) widest = std::max(widest, TextWidth(lines[i]));
  const int margin = kPanelMargin * zoom;
  out->width = widest * zoom + 2 * margin;
  out->height = count * kCellHeight * zoom + 2 * margin;
  out->pixels.assign(static_cast<size_t>(out->width) * out->height, kPanelBackground);
  const Canvas canvas{out->pixels.data(), out->width, out->height};
  for (int i = 0; i < count; ++i) {
    WriteText(canvas, margin, margin + i * kCellHeight * zoom, lines[i], 0xFFFFFF, zoom);
  }
}

void MakeVolumePanel(int level, int steps, bool mute, int zoom, Panel* out) {
  const char* word = mute ? "Mute" : "Volume";
  const char* longest = "Volume";
  const int margin = kPanelMargin * zoom;
  const int cellW = 6 * zoom, gap = 2 * zoom, barH = 10 * zoom;
  const int barX = margin + (TextWidth(longest) + 8) * zoom;
  out->width = barX + steps * (cellW + gap) - gap + margin;
  out->height = kCellHeight * zoom + 2 * margin;
  out->pixels.assign(static_cast<size_t>(out->width) * out->height, kPanelBackground);
  const Canvas canvas{out->pixels.data(), out->width, out->height};
  WriteText(canvas, margin, margin, word, 0xFFFFFF, zoom);
  const int barY = margin + (kCellHeight * zoom - barH) / 2;
  for (int i = 0; i < steps; ++i) {
    // Lit up to the level (grey while muted), dark past it.
    const uint32_t colour = i >= level ? 0x404040u : mute ? 0x808080u : 0xFFFFFFu;
    for (int y = barY; y < barY + barH; ++y) {
      std::fill_n(out->pixels.begin() + static_cast<std::ptrdiff_t>(y) * out->width + barX + i * (cellW + gap), cellW,
                  colour);
    }
  }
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
