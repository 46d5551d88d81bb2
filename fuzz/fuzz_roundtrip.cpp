// Fuzz target: pack then unpack. The first byte says whether the packer chooses the marker (odd)
// or takes the second byte as its marker (even); the rest is the data. The file must pass the loader's checks and unpack to
// exactly the data; any difference aborts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "audio/lzs.h"
#include "lzs/lzs_pack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const bool ownChoice = data[0] & 1;
  const uint8_t marker = data[1];
  const uint8_t* body = data + 2;
  const size_t length = size - 2;
  const std::vector<uint8_t> file = ownChoice ? lzs::Pack(body, length) : lzs::Pack(body, length, marker);

  if (file.size() < kLzsHeaderSize) std::abort();
  const LzsHeader h = ReadLzsHeader(file.data());
  if (h.unpackedSize != length || h.packedSize != file.size() || h.marker > 255) std::abort();
  if (!ownChoice && h.marker != marker) std::abort();
  if (ownChoice && static_cast<int>(h.marker) != lzs::ChooseMarker(body, length)) std::abort();
  // What LoadCompressedSound believes before it allocates.
  if (h.unpackedSize > MaxUnpackedSize(h.packedSize - kLzsHeaderSize)) std::abort();

  std::vector<uint8_t> out(length + 1, 0xA5);  // one guard byte past the end
  if (UnpackCompressedData(file.data(), file.size(), out.data(), length) != static_cast<long long>(length)) {
    std::abort();
  }
  if (length > 0 && std::memcmp(out.data(), body, length) != 0) std::abort();
  if (out[length] != 0xA5) std::abort();
  return 0;
}
