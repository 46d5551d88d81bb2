// PNG pictures through libpng, with its messages kept to ourselves and every chunk that does not
// make the pixels skipped. The transforms and the surface formats are SDL_image 2.6's own, so a
// picture comes out pixel for pixel as SDL_image 2.6.3 made it (tests/png_reader_test.cpp compares the
// two on every kind of PNG).
#include "platform/render/png_reader.h"

#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>

namespace png_reader {
namespace {

// Everything the decode touches lives here, outside the function that calls setjmp, so nothing
// it changes is lost when libpng jumps back on an error.
struct Job {
  const uint8_t* file = nullptr;
  size_t size = 0;
  size_t read = 0;
  png_structp png = nullptr;
  png_infop info = nullptr;
  SDL_Surface* surface = nullptr;
  png_bytep* rows = nullptr;
  char problem[160] = {};
};

void SetProblem(Job* job, const char* what) {
  if (job->problem[0] != '\0') return;  // the first one says what went wrong
  std::strncpy(job->problem, what != nullptr ? what : "unknown error", sizeof job->problem - 1);
}

[[noreturn]] void OnError(png_structp png, png_const_charp message) {
  SetProblem(static_cast<Job*>(png_get_error_ptr(png)), message);
  png_longjmp(png, 1);
}

// Warnings (a damaged text chunk, a checksum off in a chunk that is skipped) change nothing that
// is drawn.
void OnWarning(png_structp, png_const_charp) {}

void ReadFromMemory(png_structp png, png_bytep out, size_t length) {
  Job* job = static_cast<Job*>(png_get_io_ptr(png));
  if (length > job->size - job->read) png_error(png, "the file ends inside a chunk");
  std::memcpy(out, job->file + job->read, length);
  job->read += length;
}

// SDL_image's LIBPNG_LoadPNG_RW, step for step, with the chunks that do not make pixels skipped.
void DecodeInto(Job* job) {
  job->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, job, OnError, OnWarning);
  if (job->png == nullptr) {
    SetProblem(job, "out of memory");
    return;
  }
  job->info = png_create_info_struct(job->png);
  if (job->info == nullptr) {
    SetProblem(job, "out of memory");
    return;
  }
  if (setjmp(png_jmpbuf(job->png)) != 0) return;  // OnError has said why
  png_set_read_fn(job->png, job, ReadFromMemory);
  // Every ancillary chunk but tRNS, known or unknown, is passed over: its bytes are read past (and
  // checked against their CRC) but never decompressed or kept. The pixels come from IHDR, PLTE,
  // tRNS and IDAT alone: without a gamma of its own set, libpng applies no gAMA, sRGB, cHRM,
  // iCCP, sBIT or bKGD, and SDL_image sets none.
  png_set_keep_unknown_chunks(job->png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);

  png_structp png = job->png;
  png_infop info = job->info;
  png_read_info(png, info);
  png_uint_32 width = 0, height = 0;
  int bitDepth = 0, colorType = 0, interlace = 0;
  png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
  png_set_strip_16(png);
  png_set_interlace_handling(png);
  png_set_packing(png);
  if (colorType == PNG_COLOR_TYPE_GRAY) png_set_expand(png);

  // One fully transparent palette entry (the rest opaque) becomes a colour key; any other
  // transparency makes a palette picture RGBA. A grey or RGB picture's transparent colour becomes
  // a colour key, from the low byte of each 16-bit field.
  int colorKey = -1;
  png_color_16p transparentColor = nullptr;
  if (png_get_valid(png, info, PNG_INFO_tRNS) != 0) {
    png_bytep alphas = nullptr;
    int count = 0;
    png_get_tRNS(png, info, &alphas, &count, &transparentColor);
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
      int j = 0, transparent = -1;
      for (; j < count; ++j) {
        if (alphas[j] == 0) {
          if (transparent >= 0) break;
          transparent = j;
        } else if (alphas[j] != 255) {
          break;
        }
      }
      if (j == count) {
        colorKey = transparent;
      } else {
        png_set_expand(png);
      }
    } else {
      colorKey = 0;
    }
  }
  if (colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_read_update_info(png, info);
  png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);

  // Bytes in file order: R, G, B (and A) from the lowest address; fewer channels make a palette
  // surface, or whatever SDL makes of their depth with no masks.
  const int channels = png_get_channels(png, info);
  Uint32 rMask = 0, gMask = 0, bMask = 0, aMask = 0;
  if (channels >= 3) {
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
    rMask = 0x000000FF;
    gMask = 0x0000FF00;
    bMask = 0x00FF0000;
    aMask = channels == 4 ? 0xFF000000 : 0;
#else
    const int shift = channels == 4 ? 0 : 8;
    rMask = 0xFF000000 >> shift;
    gMask = 0x00FF0000 >> shift;
    bMask = 0x0000FF00 >> shift;
    aMask = 0x000000FF >> shift;
#endif
  }
  job->surface = SDL_CreateRGBSurface(SDL_SWSURFACE, static_cast<int>(width), static_cast<int>(height),
                                      bitDepth * channels, rMask, gMask, bMask, aMask);
  if (job->surface == nullptr) {
    SetProblem(job, "no surface for the picture");
    return;
  }
  if (colorKey != -1) {
    if (colorType != PNG_COLOR_TYPE_PALETTE) {
      colorKey = static_cast<int>(SDL_MapRGB(job->surface->format, static_cast<Uint8>(transparentColor->red),
                                             static_cast<Uint8>(transparentColor->green),
                                             static_cast<Uint8>(transparentColor->blue)));
    }
    SDL_SetColorKey(job->surface, SDL_TRUE, static_cast<Uint32>(colorKey));
  }
  job->rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
  if (job->rows == nullptr) {
    SetProblem(job, "out of memory");
    return;
  }
  for (png_uint_32 row = 0; row < height; ++row) {
    job->rows[row] = static_cast<png_bytep>(job->surface->pixels) + static_cast<size_t>(row) * job->surface->pitch;
  }
  png_read_image(png, job->rows);  // the end chunk and what follows the data are not read

  if (SDL_Palette* palette = job->surface->format->palette) {
    png_colorp colors = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &colors, &count);
    if (colorType == PNG_COLOR_TYPE_GRAY) {
      palette->ncolors = 256;
      for (int i = 0; i < 256; ++i) {
        palette->colors[i].r = palette->colors[i].g = palette->colors[i].b = static_cast<Uint8>(i);
      }
    } else if (count > 0) {
      palette->ncolors = count;
      for (int i = 0; i < count; ++i) {
        palette->colors[i].r = colors[i].red;
        palette->colors[i].g = colors[i].green;
        palette->colors[i].b = colors[i].blue;
      }
    }
  }
}

}  // namespace

SDL_Surface* Decode(const uint8_t* file, size_t size, std::string* problem) {
  Job job;
  job.file = file;
  job.size = size;
  DecodeInto(&job);
  if (job.png != nullptr) png_destroy_read_struct(&job.png, job.info != nullptr ? &job.info : nullptr, nullptr);
  std::free(job.rows);
  if (job.problem[0] != '\0') {
    if (job.surface != nullptr) SDL_FreeSurface(job.surface);
    if (problem != nullptr) *problem = job.problem;
    return nullptr;
  }
  return job.surface;
}

}  // namespace png_reader
