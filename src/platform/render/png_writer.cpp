// PNG files through libpng: 8-bit RGB, no interlace, libpng's default filters and compression.
#include "platform/render/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

namespace png_writer {
namespace {

// Everything the write touches lives here, outside the function that calls setjmp, so nothing it
// changes is lost when libpng jumps back on an error.
struct Job {
  const uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  std::FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  // One output row of three bytes per pixel, sized by SaveRgb before WriteInto runs and reused for
  // every row.
  std::vector<png_byte> row;
};

// libpng's message is dropped; the jump lands at the setjmp in WriteInto, which then gives false.
[[noreturn]] void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

bool WriteInto(Job* job) {
  job->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, job, OnError, OnWarning);
  if (job->png == nullptr) return false;
  job->info = png_create_info_struct(job->png);
  if (job->info == nullptr) return false;
  // Any libpng error after this point returns here, and the function gives false.
  if (setjmp(png_jmpbuf(job->png)) != 0) return false;
  png_init_io(job->png, job->file);
  png_set_IHDR(job->png, job->info, static_cast<png_uint_32>(job->width), static_cast<png_uint_32>(job->height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(job->png, job->info);
  for (int y = 0; y < job->height; ++y) {
    const uint32_t* in = job->pixels + static_cast<size_t>(y) * static_cast<size_t>(job->width);
    png_byte* out = job->row.data();
    // Each word is split into its red, green and blue bytes, and the top byte is dropped:
    // 0x00123456 becomes 0x12, 0x34, 0x56.
    for (int x = 0; x < job->width; ++x) {
      *out++ = static_cast<png_byte>(in[x] >> 16);
      *out++ = static_cast<png_byte>(in[x] >> 8);
      *out++ = static_cast<png_byte>(in[x]);
    }
    png_write_row(job->png, job->row.data());
  }
  png_write_end(job->png, job->info);
  return true;
}

}  // namespace

bool SaveRgb(const uint32_t* pixels, int width, int height, const char* hostFile) {
  if (pixels == nullptr || width <= 0 || height <= 0 || hostFile == nullptr) return false;
  Job job;
  job.pixels = pixels;
  job.width = width;
  job.height = height;
  job.row.resize(static_cast<size_t>(width) * 3);
  job.file = std::fopen(hostFile, "wb");
  if (job.file == nullptr) return false;
  bool ok = WriteInto(&job);
  // The libpng structures are destroyed whether or not the write finished.
  png_destroy_write_struct(&job.png, &job.info);
  // Flush and close run even after a failed write, so the file handle is always closed; any one
  // failure makes the result false.
  ok = std::fflush(job.file) == 0 && ok;
  ok = std::fclose(job.file) == 0 && ok;
  // A file that was not written whole is removed.
  if (!ok) std::remove(hostFile);
  return ok;
}

}  // namespace png_writer
