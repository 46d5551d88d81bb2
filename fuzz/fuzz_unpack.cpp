// Fuzz target: the unpacker on raw bytes taken as a whole compressed file image, checked against a
// plain second reading of the format: both must accept the same files and give the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "audio/lzs.h"

namespace {

// The format read token by token into a growing vector, with every rule of a well-formed file
// checked on the way. False for a file the game must refuse.
bool ReferenceUnpack(const uint8_t* file, size_t size, std::vector<uint8_t>& out) {
  out.clear();
  if (size < kLzsHeaderSize) return false;
  const LzsHeader h = ReadLzsHeader(file);
  if (h.packedSize > size) return false;
  const size_t end = h.packedSize > kLzsHeaderSize ? h.packedSize : kLzsHeaderSize;
  size_t in = kLzsHeaderSize;
  while (in < end) {
    const uint8_t b = file[in];
    if (h.marker > 255 || b != h.marker) {
      out.push_back(b);
      in += 1;
    } else if (in + 1 < end && file[in + 1] == h.marker) {
      out.push_back(b);
      in += 2;
    } else {
      if (in + 2 >= end) return false;
      const size_t d = file[in + 1], n = file[in + 2];
      const size_t distance = d > h.marker ? d - 1 : d;
      if (distance == 0 || distance > out.size() || distance < n) return false;
      const size_t from = out.size() - distance;
      for (size_t i = 0; i < n; ++i) out.push_back(out[from + i]);
      in += 3;
    }
    if (out.size() > h.unpackedSize) return false;
  }
  return out.size() == h.unpackedSize;
}

}  // namespace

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

  std::vector<uint8_t> expected;
  const bool wellFormed = ReferenceUnpack(data, size, expected);
  if (wellFormed != (result != -1)) std::abort();
  if (wellFormed && !out.empty() && std::memcmp(out.data(), expected.data(), out.size()) != 0) std::abort();
  return 0;
}
