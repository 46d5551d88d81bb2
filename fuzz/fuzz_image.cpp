// Fuzz target: a picture file image decoded the way LoadImage decodes what it reads from disk,
// then drawn plain and turned, and freed. Its mutator sets every chunk's CRC after libFuzzer's
// change, so changed headers and data get past libpng's check to the decoder (and dimension bombs
// to the size check); fuzz/image.dict names the chunk types.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/platform.h"
#include "platform/render/render.h"
#include "repairing_mutator.h"
#include "support/bad_files.h"

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
  return fuzz_reach::MutateAndRepair(data, size, maxSize, seed, bad_files::FixPngCrcs);
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetLogOutput(0);
  if (PlatformInit() != 0) std::abort();
  SetDrawTarget(kBackBuffer);
  fuzz_reach::CountDecoded("pictures");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_reach::Tried();
  const int image = render::LoadImageFromMemory(data, size);
  if (image == -1) return 0;
  fuzz_reach::Decoded();
  int width = -1, height = -1;
  if (GetImageSize(image, &width, &height) != 0 || width <= 0 || height <= 0) std::abort();
  // Across an edge, so clipping runs, and turned as bullets and bosses are.
  DrawImage(kScreenWidth - width / 2, -height / 2, image, 1);
  DrawImageRotated(kScreenWidth / 2, kScreenHeight / 2, 1.0, 0.7853981634, image, 1, 1);
  if (DeleteImage(image, 0) != 0) std::abort();
  return 0;
}
