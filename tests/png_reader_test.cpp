// The image store's PNG decoder against SDL_image's, which it replaced: every kind of PNG (each
// colour type and bit depth, with and without transparency, interlaced or not) and every shipped
// picture come out as the same surface, pixel for pixel; and a picture carrying any number of text,
// profile, palette-suggestion or unknown chunks comes out as the picture without them.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/render/png_reader.h"
#include "support/bad_files.h"

namespace {

namespace fs = std::filesystem;

// A PNG file image written by libpng: width x height pixels of a pattern that uses every value
// the depth allows, with the transparency chunk given (empty for none).
struct PngKind {
  // Label shown in the scoped trace together with the depth and whether the picture is interlaced.
  const char* name;
  // A libpng colour type constant; it decides the channel count and whether a palette or a tRNS
  // colour is written.
  int colorType;
  // One of 1, 2, 4, 8 or 16, as the test below pairs them with colour types; it also sets the
  // sample range of the pattern, 2^depth levels.
  int bitDepth;
  int interlace;
  std::vector<uint8_t> paletteAlphas;  // palette pictures: tRNS entries
  bool transparentColor;               // grey and RGB pictures: a tRNS colour
};

// libpng write callback: the io pointer is the output vector given to png_set_write_fn, so the
// whole file builds up in memory.
void AppendToVector(png_structp png, png_bytep data, size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}
// Nothing is buffered outside the vector, so flushing has nothing to do.
void NoFlush(png_structp) {}

std::vector<uint8_t> WritePng(const PngKind& k, uint32_t width, uint32_t height) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng longjmps here on any write error; the empty result is what the test's
  // ASSERT_FALSE(file.empty()) catches.
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, AppendToVector, NoFlush);
  png_set_IHDR(png, info, width, height, k.bitDepth, k.colorType, k.interlace, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // Samples per pixel: RGB 3, RGBA 4, grey and alpha 2, and grey or palette 1 (an index).
  const int channels = k.colorType == PNG_COLOR_TYPE_RGB ? 3 : k.colorType == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                       : k.colorType == PNG_COLOR_TYPE_GRAY_ALPHA                                  ? 2
                                                                                                   : 1;
  // Number of distinct sample values, e.g. 4 at 2 bits and 65536 at 16.
  const int levels = 1 << k.bitDepth;
  std::vector<png_color> palette;
  if (k.colorType == PNG_COLOR_TYPE_PALETTE) {
    // One palette entry per possible index, so every index the pattern can produce has a colour;
    // at 8 bits that is 256 entries, with the products wrapped into a byte by the cast.
    for (int i = 0; i < levels; ++i) {
      palette.push_back(png_color{static_cast<png_byte>(i * 37), static_cast<png_byte>(255 - i * 11), static_cast<png_byte>(i * 91)});
    }
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    // Palette entries past the end of the tRNS list count as opaque in PNG, so short lists only
    // change the first few entries.
    if (!k.paletteAlphas.empty()) {
      png_set_tRNS(png, info, k.paletteAlphas.data(), static_cast<int>(k.paletteAlphas.size()), nullptr);
    }
  } else if (k.transparentColor) {
    // The key colour is scaled to the depth through most = levels - 1: at 8 bits grey and red are
    // 85, green 51, blue 17; at 1 bit every field is 0.
    png_color_16 color{};
    const int most = levels - 1;
    color.gray = static_cast<png_uint_16>(most / 3);
    color.red = static_cast<png_uint_16>(most / 3);
    color.green = static_cast<png_uint_16>(most / 5);
    color.blue = static_cast<png_uint_16>(most / 7);
    png_set_tRNS(png, info, nullptr, 0, &color);
  }
  png_write_info(png, info);
  // Rows below hold one sample per byte; packing makes libpng squeeze them into 1, 2 or 4 bits.
  if (k.bitDepth < 8) png_set_packing(png);
  if (k.bitDepth == 16) png_set_swap(png);  // rows below are host-order 16-bit samples
  const int sampleBytes = k.bitDepth == 16 ? 2 : 1;
  std::vector<uint8_t> row(static_cast<size_t>(width) * channels * sampleBytes);
  // 7 passes for Adam7, 1 otherwise; with interlace handling every pass is given the full image
  // and libpng keeps the pixels that pass needs.
  const int passes = png_set_interlace_handling(png);
  for (int pass = 0; pass < passes; ++pass) {
    for (uint32_t y = 0; y < height; ++y) {
      for (uint32_t x = 0; x < width; ++x) {
        for (int c = 0; c < channels; ++c) {
          // Pattern value, e.g. x 1, y 1, channel 0 gives 7 + 13 + 0 + 1 = 21, so 21 at 8 bits and
          // 1 at 1 bit.
          const uint32_t v = (x * 7 + y * 13 + static_cast<uint32_t>(c) * 29 + x * y) % static_cast<uint32_t>(levels == 65536 ? 65521 : levels);
          const size_t at = (static_cast<size_t>(x) * channels + c) * sampleBytes;
          if (sampleBytes == 2) {
            // Spreads 16-bit values over the full range, e.g. v 21 becomes 5397.
            const auto s = static_cast<uint16_t>(v * 257u % 65536u);
            std::memcpy(&row[at], &s, 2);
          } else {
            row[at] = static_cast<uint8_t>(v);
          }
        }
      }
      png_write_row(png, row.data());
    }
  }
  // Writes the closing chunk; without it the file has no end marker.
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

// The surface's pixels as the image store takes them: converted to ARGB8888.
std::vector<uint32_t> Argb(SDL_Surface* s) {
  // An empty vector stands for a null surface or a failed conversion.
  std::vector<uint32_t> pixels;
  if (s == nullptr) return pixels;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  if (argb == nullptr) return pixels;
  for (int y = 0; y < argb->h; ++y) {
    // Rows start pitch bytes apart, which can exceed w * 4, so each row is located by pitch and
    // only its w pixels are copied.
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch);
    pixels.insert(pixels.end(), row, row + argb->w);
  }
  SDL_FreeSurface(argb);
  return pixels;
}

SDL_Surface* BySdlImage(const std::vector<uint8_t>& file) {
  SDL_RWops* rw = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
  // The loader does not close the stream itself, so it is closed right after.
  SDL_Surface* s = IMG_LoadPNG_RW(rw);
  SDL_RWclose(rw);
  return s;
}

// Both decoders on one file: the same format, size, colour key and converted pixels.
void ExpectSameAsSdlImage(const std::vector<uint8_t>& file) {
  SDL_Surface* theirs = BySdlImage(file);
  std::string problem;
  SDL_Surface* ours = png_reader::Decode(file.data(), file.size(), &problem);
  ASSERT_NE(theirs, nullptr) << IMG_GetError();
  ASSERT_NE(ours, nullptr) << problem;
  EXPECT_EQ(ours->format->format, theirs->format->format);
  EXPECT_EQ(ours->w, theirs->w);
  EXPECT_EQ(ours->h, theirs->h);
  Uint32 ourKey = 0, theirKey = 0;
  // SDL_GetColorKey returns 0 only when a key is set, so equal results mean both surfaces have a
  // key or both lack one.
  EXPECT_EQ(SDL_GetColorKey(ours, &ourKey), SDL_GetColorKey(theirs, &theirKey));
  EXPECT_EQ(ourKey, theirKey);
  // Compared after conversion so layout differences cannot hide a pixel mismatch; EXPECT_TRUE
  // keeps gtest from printing whole pixel vectors.
  EXPECT_TRUE(Argb(ours) == Argb(theirs));
  SDL_FreeSurface(ours);
  SDL_FreeSurface(theirs);
}

TEST(PngReader, EveryKindOfPngDecodesAsSdlImageDecodesIt) {
  const std::vector<uint8_t> oneClear = {255, 255, 0, 255};      // one fully transparent entry: a colour key
  const std::vector<uint8_t> twoClear = {0, 255, 0};             // two: RGBA
  const std::vector<uint8_t> translucent = {255, 128, 255, 255};  // partial: RGBA
  const std::vector<uint8_t> allOpaque = {255, 255};             // no transparent entry at all
  std::vector<PngKind> kinds;
  // Per interlace mode there are 10 grey, 20 palette and 8 alpha or RGB kinds, 38 in all and 76
  // over both modes.
  for (int interlace : {PNG_INTERLACE_NONE, PNG_INTERLACE_ADAM7}) {
    for (int depth : {1, 2, 4, 8, 16}) {
      kinds.push_back({"grey", PNG_COLOR_TYPE_GRAY, depth, interlace, {}, false});
      kinds.push_back({"grey, transparent grey", PNG_COLOR_TYPE_GRAY, depth, interlace, {}, true});
    }
    // Palette stops at 8 bits and the alpha and RGB types start at 8, as the PNG format allows.
    for (int depth : {1, 2, 4, 8}) {
      kinds.push_back({"palette", PNG_COLOR_TYPE_PALETTE, depth, interlace, {}, false});
      kinds.push_back({"palette, one clear entry", PNG_COLOR_TYPE_PALETTE, depth, interlace, oneClear, false});
      kinds.push_back({"palette, two clear entries", PNG_COLOR_TYPE_PALETTE, depth, interlace, twoClear, false});
      kinds.push_back({"palette, translucent entry", PNG_COLOR_TYPE_PALETTE, depth, interlace, translucent, false});
      kinds.push_back({"palette, opaque entries", PNG_COLOR_TYPE_PALETTE, depth, interlace, allOpaque, false});
    }
    for (int depth : {8, 16}) {
      kinds.push_back({"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, depth, interlace, {}, false});
      kinds.push_back({"RGB", PNG_COLOR_TYPE_RGB, depth, interlace, {}, false});
      kinds.push_back({"RGB, transparent colour", PNG_COLOR_TYPE_RGB, depth, interlace, {}, true});
      kinds.push_back({"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, depth, interlace, {}, false});
    }
  }
  for (const PngKind& k : kinds) {
    SCOPED_TRACE(std::string(k.name) + ", " + std::to_string(k.bitDepth) + " bits" +
                 (k.interlace == PNG_INTERLACE_ADAM7 ? ", interlaced" : ""));
    // Odd sizes make packed rows end mid-byte (37 pixels at 1 bit fill 5 bytes with 3 bits spare)
    // and leave Adam7 passes with partial blocks.
    const std::vector<uint8_t> file = WritePng(k, 37, 23);
    ASSERT_FALSE(file.empty());
    ExpectSameAsSdlImage(file);
  }
}

TEST(PngReader, EveryShippedPictureDecodesAsSdlImageDecodesIt) {
  int pictures = 0;
  // Only the top level of the build's DATA folder is read.
  for (const auto& entry : fs::directory_iterator(fs::path(MM2_BUILD_DIR) / "DATA")) {
    if (entry.path().extension() != ".png") continue;
    SCOPED_TRACE(entry.path().filename().string());
    ExpectSameAsSdlImage(bad_files::ReadBytes(entry.path()));
    ++pictures;
  }
  // Keeps the test from passing vacuously when the folder is missing pictures.
  EXPECT_GT(pictures, 40);
}

// ---- Chunks that do not make pixels ---------------------------------------------------------------

// The file with `extra` inserted right after its header chunk.
std::vector<uint8_t> WithChunksAfterHeader(const std::vector<uint8_t>& png, const std::vector<uint8_t>& extra) {
  // 8 signature bytes, then the header chunk's length, type and CRC (12) and its 13 data bytes;
  // PNG requires the header chunk to come first.
  constexpr size_t kAfterHeader = 8 + 12 + 13;
  std::vector<uint8_t> out(png.begin(), png.begin() + kAfterHeader);
  out.insert(out.end(), extra.begin(), extra.end());
  out.insert(out.end(), png.begin() + kAfterHeader, png.end());
  return out;
}

// A chunk's data: a few leading bytes, then a body.
std::vector<uint8_t> Joined(const std::string& head, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> out;
  out.reserve(head.size() + body.size());
  out.insert(out.end(), head.begin(), head.end());
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

TEST(PngReader, ChunksThatMakeNoPixelsChangeNothing) {
  const std::vector<uint8_t> picture = bad_files::ReadBytes(fs::path(MM2_BUILD_DIR) / "DATA" / "jiki.png");
  ASSERT_FALSE(picture.empty());
  // Roughly 7.9 MB once inflated, so the 200 zTXt chunks below would expand to about 1.58 GB if
  // all were decompressed.
  const std::vector<uint8_t> inflatesToMegabytes = bad_files::DeflatedRun('A', 7900000);
  struct Case {
    const char* what;
    std::vector<uint8_t> chunks;
  };
  std::vector<Case> cases;
  {
    std::vector<uint8_t> c;
    for (int i = 0; i < 200; ++i) {
      // Keyword k, its terminating null, then compression method 0 ahead of the deflated text.
      bad_files::PutPngChunk(c, "zTXt", Joined(std::string("k\0\0", 3), inflatesToMegabytes));
    }
    cases.push_back({"200 zTXt chunks of 7.9 MB each", c});
  }
  {
    std::vector<uint8_t> c;
    for (int i = 0; i < 20000; ++i) bad_files::PutPngChunk(c, "tEXt", {'k', 0, 'v', 'a', 'l', 'u', 'e'});
    cases.push_back({"20000 small tEXt chunks", c});
  }
  {
    std::vector<uint8_t> c;
    for (int i = 0; i < 100; ++i) {
      // Keyword, compressed, its method, no language, no translated keyword.
      bad_files::PutPngChunk(c, "iTXt", Joined(std::string("k\0\1\0\0\0", 6), inflatesToMegabytes));
    }
    cases.push_back({"100 iTXt chunks of 7.9 MB each", c});
  }
  {
    std::vector<uint8_t> c;
    bad_files::PutPngChunk(c, "iCCP", Joined(std::string("p\0\0", 3), inflatesToMegabytes));
    // 100000 entries of 8-bit RGBA and a frequency.
    bad_files::PutPngChunk(c, "sPLT", Joined(std::string("s\0\10", 3), std::vector<uint8_t>(6 * 100000, 7)));
    // A lowercase first letter marks the chunk ancillary, so a decoder may skip it.
    for (int i = 0; i < 1000; ++i) bad_files::PutPngChunk(c, "vpAg", std::vector<uint8_t>(9, 1));
    cases.push_back({"a colour profile, a suggested palette and unknown chunks", c});
  }
  {
    std::vector<uint8_t> c;
    bad_files::PutPngChunk(c, "tEXt", {'k', 0, 'v'});
    c[c.size() - 1] ^= 0xFF;  // its CRC off: libpng only warns
    cases.push_back({"a text chunk with a CRC error", c});
  }
  std::string problem;
  // The reference is this decoder's own output for the untouched file, not SDL_image's.
  SDL_Surface* plain = png_reader::Decode(picture.data(), picture.size(), &problem);
  ASSERT_NE(plain, nullptr) << problem;
  const std::vector<uint32_t> expected = Argb(plain);
  SDL_FreeSurface(plain);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The same problem string is reused across cases; it only matters when a decode fails.
    const std::vector<uint8_t> file = WithChunksAfterHeader(picture, c.chunks);
    SDL_Surface* s = png_reader::Decode(file.data(), file.size(), &problem);
    ASSERT_NE(s, nullptr) << problem;
    EXPECT_TRUE(Argb(s) == expected);
    SDL_FreeSurface(s);
  }
}

TEST(PngReader, ABrokenFileSaysWhatWentWrongInLibpngsWords) {
  std::vector<uint8_t> picture = bad_files::ReadBytes(fs::path(MM2_BUILD_DIR) / "DATA" / "jiki.png");
  ASSERT_GT(picture.size(), 40u);
  // Offset 29 is 8 signature + 4 length + 4 type + 13 data bytes: the first byte of the header's
  // CRC.
  picture[29] ^= 0xFF;  // the header's CRC
  std::string problem;
  EXPECT_EQ(png_reader::Decode(picture.data(), picture.size(), &problem), nullptr);
  // The message is the chunk name, a colon, then libpng's own error text.
  EXPECT_EQ(problem, "IHDR: CRC error");
}

}  // namespace
