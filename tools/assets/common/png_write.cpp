// PNG output through libpng with fixed settings, so the same picture always gives the same file.
#include <png.h>

#include <cstdio>

#include "common/image.h"

namespace assets {

namespace {

// seeThrough: RGBA, with the transparent colour fully see-through; otherwise RGB.
bool Write(const std::string& path, const Image& image, bool seeThrough) {
  // The file is opened before libpng is set up; on a later libpng error, control longjmps back to
  // the setjmp below.
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // One branch handles both a failed setup and any libpng error raised during writing, freeing
  // libpng state and closing the file.
  if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  // Fixed compression and no extra chunks keep the bytes equal for equal pictures.
  png_set_compression_level(png, 9);
  const int channels = seeThrough ? 4 : 3;
  png_set_IHDR(png, info, image.width, image.height, 8, seeThrough ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // One row buffer is reused for every line of the picture.
  std::vector<png_byte> row(static_cast<size_t>(image.width) * channels);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const Rgb c = image.At(x, y);
      png_byte* p = &row[static_cast<size_t>(x) * channels];
      p[0] = static_cast<png_byte>(RedOf(c));
      p[1] = static_cast<png_byte>(GreenOf(c));
      p[2] = static_cast<png_byte>(BlueOf(c));
      // Only pure black becomes fully see-through; every other colour is opaque.
      if (seeThrough) p[3] = c == kClear ? 0 : 255;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // The fclose result is returned so a failed final flush is reported.
  return std::fclose(f) == 0;
}

}  // namespace

bool WritePng(const std::string& path, const Image& image) { return Write(path, image, false); }

bool WriteSeeThroughPng(const std::string& path, const Image& image) { return Write(path, image, true); }

}  // namespace assets
