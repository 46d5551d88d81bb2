// An RGB picture in memory for the asset builder: pure black (0) is the transparent colour,
// exactly as the game's colour-keyed drawing treats it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assets {

using Rgb = uint32_t;  // 0xRRGGBB
constexpr Rgb kClear = 0x000000;

constexpr Rgb MakeRgb(int r, int g, int b) {
  return static_cast<Rgb>(((r & 255) << 16) | ((g & 255) << 8) | (b & 255));
}
inline int RedOf(Rgb c) { return (c >> 16) & 255; }
inline int GreenOf(Rgb c) { return (c >> 8) & 255; }
inline int BlueOf(Rgb c) { return c & 255; }

struct Image {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;

  Image() = default;
  Image(int w, int h, Rgb fill = kClear) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}

  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  Rgb At(int x, int y) const { return Inside(x, y) ? pixels[static_cast<size_t>(y) * width + x] : kClear; }
  void Set(int x, int y, Rgb c) {
    if (Inside(x, y)) pixels[static_cast<size_t>(y) * width + x] = c;
  }
  bool Opaque(int x, int y) const { return At(x, y) != kClear; }
};

// Writes an 8-bit RGB PNG with no time or text chunks, so equal pictures give equal bytes.
bool WritePng(const std::string& path, const Image& image);
// The same as RGBA, with the transparent colour see-through (for pictures outside the game, such
// as its icon on the desktop).
bool WriteSeeThroughPng(const std::string& path, const Image& image);

}  // namespace assets
