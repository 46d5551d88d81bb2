// Fuzz target: the title music's loader on a whole file image, from the opened stream through the
// unpacker to LoadSoundFromMemory, on the headless platform; a sound it gives must play and stop.
// Its mutator puts the header right after libFuzzer's change (the sizes the stream really has and
// makes), so changed sound files inside get past the unpacker to the sound checks and decoders;
// fuzz/load.dict names the sound formats' marks.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "audio/lzs.h"
#include "platform/platform.h"
#include "repairing_mutator.h"

namespace {

uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
void PutLe32(uint8_t* p, uint64_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Reads the stream as the unpacker does, up to its first malformed token, and makes the header
// tell the truth: the packed size where the good tokens end, the unpacked size they make.
void MakeHeaderTrue(uint8_t* data, size_t size) {
  if (size < kLzsHeaderSize) return;
  const uint32_t marker = Le32(data + 8);
  const uint8_t* stream = data + kLzsHeaderSize;
  const size_t end = size - kLzsHeaderSize;
  size_t in = 0;
  uint64_t produced = 0;
  while (in < end) {
    const uint8_t b = stream[in];
    if (marker > 255 || b != marker) {
      in += 1;
      produced += 1;
      continue;
    }
    if (in + 1 >= end) break;
    const uint8_t d = stream[in + 1];
    if (d == marker) {
      in += 2;
      produced += 1;
      continue;
    }
    if (in + 2 >= end) break;
    const uint32_t n = stream[in + 2];
    const uint32_t distance = d > marker ? d - 1u : d;
    if (distance == 0 || distance > produced || distance < n) break;
    in += 3;
    produced += n;
  }
  PutLe32(data, produced);
  PutLe32(data + 4, kLzsHeaderSize + in);
}

// The stream the title screen would hand over: the bytes as an open file.
std::FILE* OpenImage(std::vector<uint8_t>& bytes) {
  if (bytes.empty()) return std::fopen("/dev/null", "rb");  // fmemopen wants at least one byte
  return fmemopen(bytes.data(), bytes.size(), "rb");
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
  return fuzz_reach::MutateAndRepair(data, size, maxSize, seed, MakeHeaderTrue);
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetLogOutput(0);
  if (PlatformInit() != 0) std::abort();
  fuzz_reach::CountDecoded("sounds");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  std::FILE* stream = OpenImage(bytes);
  if (stream == nullptr) std::abort();
  fuzz_reach::Tried();
  const int handle = LoadCompressedSound(stream);  // closes the stream
  if (handle == -1) return 0;
  fuzz_reach::Decoded();
  if (PlaySound(handle, kPlayOnce, 1) != 0) std::abort();
  if (StopSound(handle) != 0) std::abort();
  if (DeleteSound(handle) != 0) std::abort();
  return 0;
}
