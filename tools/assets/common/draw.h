// Drawing primitives for the builder's pictures: filled shapes, shaded balls lit from the upper
// left, the navy outline pass, and blits. Everything works on whole pixels, so results are exact.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/image.h"

namespace assets {

// Dark, mid and light tone of one colour.
using Ramp = std::array<Rgb, 3>;

void FillRect(Image& img, int x, int y, int w, int h, Rgb c);
void FillEllipse(Image& img, double cx, double cy, double rx, double ry, Rgb c);
// An ellipse shaded as a ball lit from the upper left: light rim up-left, dark rim down-right.
void Ball(Image& img, double cx, double cy, double rx, double ry, const Ramp& ramp);
// A closed polygon, filled by the even-odd rule at pixel centres.
void FillPolygon(Image& img, const std::vector<std::array<double, 2>>& points, Rgb c);
// Polygon shaded flat with a light edge on its upper-left sides and a dark one on its lower-right.
void ShadedPolygon(Image& img, const std::vector<std::array<double, 2>>& points, const Ramp& ramp);
void Line(Image& img, double x0, double y0, double x1, double y1, Rgb c);
void ThickLine(Image& img, double x0, double y0, double x1, double y1, double width, Rgb c);
// Puts the outline colour on every transparent pixel that touches (4-neighbour) a drawn pixel of
// another colour.
void Outline(Image& img, Rgb outline);
// Outline only where a pixel of colour `inside` meets colour `against` (inner contour lines).
void Contour(Image& img, Rgb inside, Rgb against, Rgb line);
// Copies the drawn (non-black) pixels of src at (x, y).
void Blit(Image& dst, const Image& src, int x, int y);
void BlitScaled(Image& dst, const Image& src, int x, int y, int scale);
// Draws ramp[0] where a 4x4 ordered dither of value t (0..1) says, else leaves the pixel.
bool Dither(int x, int y, double t);

// Unifont glyph bitmaps (16 px high; 8 or 16 px wide) for the contact sheet and the lettering.
class Font {
 public:
  bool Load(const std::string& hexPath);
  // Width in pixels of a UTF-8 string.
  int Width(const std::string& utf8) const;
  // Draws the string with its top-left at (x, y), each font pixel as a scale x scale block.
  void Draw(Image& img, int x, int y, const std::string& utf8, Rgb c, int scale = 1) const;
  // The glyph of one code point as rows of bits (leftmost bit = leftmost pixel); empty if unknown.
  const std::vector<uint16_t>* Glyph(uint32_t codePoint, int* width) const;

 private:
  struct GlyphBits {
    int width;
    std::vector<uint16_t> rows;
  };
  std::vector<std::pair<uint32_t, GlyphBits>> glyphs_;  // sorted by code point
};

std::vector<uint32_t> DecodeUtf8(const std::string& s);

}  // namespace assets
