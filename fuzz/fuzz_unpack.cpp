// Fuzz target: the unpacker on raw bytes taken as a whole compressed file image.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "audio/lzs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kLzsHeaderSize) {
    uint8_t out[1];
    if (UnpackCompressedData(data, size, out, 0) != -1) std::abort();
    return 0;
  }
  const LzsHeader header = ReadLzsHeader(data);
  // The loader refuses sizes the stream cannot produce before allocating; do the same here.
  const uint64_t streamLength = size - kLzsHeaderSize;
  if (header.unpackedSize > MaxUnpackedSize(streamLength)) return 0;
  std::vector<uint8_t> out(header.unpackedSize);
  const long long result = UnpackCompressedData(data, size, out.data(), out.size());
  if (result != -1 && result != static_cast<long long>(header.unpackedSize)) std::abort();
  return 0;
}
