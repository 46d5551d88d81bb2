// What the render files share among themselves; not for the backends.
#pragma once

#include <cstdint>

#include "platform/render/render.h"

namespace render {

uint32_t* MutablePixels();  // initialises on first use
void ReportDraw(const DrawEvent& event);
bool DrawingPixels();

namespace font {
// Baked at build time from GNU Unifont (see font_baker/bake_font.cpp), sorted by code point.
extern const int kGlyphCount;
extern const uint16_t kGlyphCodes[];
extern const uint8_t kGlyphWidths[];  // 8 or 16
extern const uint16_t kGlyphRows[];   // 16 per glyph, bit 15 leftmost
}  // namespace font

}  // namespace render
