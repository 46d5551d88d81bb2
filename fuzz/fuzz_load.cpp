// Fuzz target: the title music's loader on a whole file image, from the opened stream through the
// unpacker to LoadSoundFromMemory, on the headless platform; a sound it gives must play and stop.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "audio/lzs.h"
#include "platform/platform.h"

namespace {

// The stream the title screen would hand over: the bytes as an open file.
std::FILE* OpenImage(std::vector<uint8_t>& bytes) {
  if (bytes.empty()) return std::fopen("/dev/null", "rb");  // fmemopen wants at least one byte
  return fmemopen(bytes.data(), bytes.size(), "rb");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetLogOutput(0);
  if (PlatformInit() != 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  std::FILE* stream = OpenImage(bytes);
  if (stream == nullptr) std::abort();
  const int handle = LoadCompressedSound(stream);  // closes the stream
  if (handle == -1) return 0;
  if (PlaySound(handle, kPlayOnce, 1) != 0) std::abort();
  if (StopSound(handle) != 0) std::abort();
  if (DeleteSound(handle) != 0) std::abort();
  return 0;
}
