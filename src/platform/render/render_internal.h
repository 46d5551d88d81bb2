// What the render files share among themselves; not for the backends.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "platform/render/render.h"

namespace render {

uint32_t* MutablePixels();  // initialises on first use; leaves any repeated frame unmade
void ReportDraw(const DrawEvent& event);
bool DrawingPixels();  // initialises on first use

namespace font {
// Baked at build time from GNU Unifont (see font_baker/bake_font.cpp), sorted by code point.
extern const int kGlyphCount;
extern const uint16_t kGlyphCodes[];
extern const uint8_t kGlyphWidths[];  // 8 or 16
extern const uint16_t kGlyphRows[];   // 16 per glyph, bit 15 leftmost
}  // namespace font

// ---- Frame bookkeeping (frame.cpp) --------------------------------------------------------------
// One drawing call as the game made it, with what it takes to make it again. A text's characters
// are kept apart (see Submit), so that a call is a few plain words to keep and compare. Written as
// {kind, handle, x, y, ...} in the order of the fields.
struct DrawOp {
  enum Kind : uint8_t { Image, Rotated, Line, Text } kind = Image;
  int handle = 0;  // image (Image, Rotated), colour (Line, Text)
  int x = 0, y = 0;
  int x2 = 0, y2 = 0;  // Line: second point
  int thickness = 0;   // Line
  int transparent = 0;
  int mirror = 0;                   // Rotated
  double scale = 1.0, angle = 0.0;  // Rotated
  uint32_t textAt = 0, textLength = 0;  // Text: where its characters are kept
};
// Draws the call into the framebuffer now (render.cpp, text.cpp); text: a Text call's characters.
void Execute(const DrawOp& op, const char* text);
void DrawUtf8(int x, int y, const char* text, int color);

// What may have changed is kept per pixel row, in chunks of 8 columns: one bit per chunk, one word
// per row.
constexpr int kChunk = 8;
constexpr int kChunks = (kScreenWidth + kChunk - 1) / kChunk;
static_assert(kChunks <= 64, "a row's chunks fit one word");

// Calls f(x0, x1) for each run of set bits of a row's chunks, in pixels.
template <typename F>
void ForEachRun(uint64_t bits, F f) {
  while (bits != 0) {
    const int c0 = __builtin_ctzll(bits);
    const uint64_t from = bits >> c0;
    const int n = ~from == 0 ? 64 - c0 : __builtin_ctzll(~from);
    f(c0 * kChunk, (c0 + n) * kChunk < kScreenWidth ? (c0 + n) * kChunk : kScreenWidth);
    bits &= c0 + n >= 64 ? 0 : ~0ull << (c0 + n);
  }
}

// Every pixel write goes through these: the pixels [x0, x1) x [y0, y1) (inside the screen) may have
// been written.
void MarkDrawn(int x0, int y0, int x1, int y1);
// ClearScreen: black, by clearing only what was drawn since the screen was last all black; or, when
// the frame on screen was itself a cleared frame, nothing yet: the calls that follow are compared
// with that frame's, and drawing starts only where they part.
void ClearFrame();
// A drawing call: drawn now, or only counted while it repeats the previous frame's. text: a Text
// call's characters (nul-terminated), else nullptr.
void Submit(const DrawOp& op, const char* text = nullptr);
// Draws what a repeated frame has left undrawn, so the pixels are those of the calls made.
void SettleDrawing();
// The next ClearScreen may not rely on the previous frame's calls (an image came or went, drawing
// was switched on or off, the framebuffer was made anew).
void ForgetFrames();
// Starts the bookkeeping over for a framebuffer that is all black.
void ResetFrameBook();

}  // namespace render

namespace render {

// The chunks whose pixels may differ from what was last shown (one word per pixel row), and the
// present's acknowledgement that the window now shows them.
const uint64_t* ChangedChunks();
void ForgetChanges();
void MarkAllChanged();

}  // namespace render
