// What the picture and loader fuzz targets share: a mutator that repairs what libFuzzer's change
// broke in the file's own bookkeeping (CRCs, sizes), so the change reaches the decoder; and a count
// of the inputs that got through to a decoded picture or sound, printed when the run ends (the
// decoders live in libraries libFuzzer does not instrument, so its coverage does not show them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace fuzz_reach {

// libFuzzer's change, then repair: but one change in four is left as it is, so the checks of
// broken files keep being tried.
inline size_t MutateAndRepair(uint8_t* data, size_t size, size_t maxSize, unsigned int seed,
                              void (*repair)(uint8_t* data, size_t size)) {
  size = LLVMFuzzerMutate(data, size, maxSize);
  if (seed % 4 != 0) repair(data, size);
  return size;
}

struct Count {
  const char* what = "";
  size_t tried = 0;
  size_t decoded = 0;
};
inline Count& Counts() {
  static Count count;
  return count;
}

// Call once at start-up: the count is printed as "stat::decoded_WHAT: N of M inputs" at exit.
inline void CountDecoded(const char* what) {
  Counts().what = what;
  std::atexit([] {
    std::fprintf(stderr, "stat::decoded_%s: %zu of %zu inputs\n", Counts().what, Counts().decoded, Counts().tried);
  });
}
inline void Tried() { ++Counts().tried; }
inline void Decoded() { ++Counts().decoded; }

}  // namespace fuzz_reach
