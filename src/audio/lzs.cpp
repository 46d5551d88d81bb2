// Unpacker and loader of the title music's compressed file.
#include "audio/lzs.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/platform.h"

namespace {

uint32_t ReadLe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

void ReportMemoryError() {
  std::fputs("    Memory alloc Error!!\n", stdout);
  std::fflush(stdout);
}

}  // namespace

LzsHeader ReadLzsHeader(const uint8_t* file) {
  return LzsHeader{ReadLe32(file), ReadLe32(file + 4), ReadLe32(file + 8)};
}

long long UnpackCompressedData(const uint8_t* file, size_t fileSize, uint8_t* out, size_t outSize) {
  if (file == nullptr || fileSize < kLzsHeaderSize) return -1;
  const LzsHeader header = ReadLzsHeader(file);
  if (header.unpackedSize != outSize) return -1;
  if (header.packedSize > fileSize) return -1;

  const uint8_t* stream = file + kLzsHeaderSize;
  const size_t end = header.packedSize > kLzsHeaderSize ? header.packedSize - kLzsHeaderSize : 0;
  const bool markerIsByte = header.marker <= 255;
  const uint8_t m = static_cast<uint8_t>(header.marker);

  size_t in = 0;
  size_t produced = 0;
  while (in < end) {
    const uint8_t b = stream[in];
    if (!markerIsByte || b != m) {
      if (produced >= outSize) return -1;
      out[produced++] = b;
      in += 1;
      continue;
    }
    if (in + 1 >= end) return -1;  // marker cut off
    const uint8_t d = stream[in + 1];
    if (d == m) {
      if (produced >= outSize) return -1;
      out[produced++] = m;
      in += 2;
      continue;
    }
    if (in + 2 >= end) return -1;  // reference cut off
    const size_t n = stream[in + 2];
    const size_t distance = d > m ? d - 1u : d;
    if (distance == 0 || distance > produced || distance < n) return -1;
    if (n > outSize - produced) return -1;
    std::memcpy(out + produced, out + produced - distance, n);
    produced += n;
    in += 3;
  }
  if (produced != outSize) return -1;
  return static_cast<long long>(header.unpackedSize);
}

int LoadCompressedSound(std::FILE* stream) {
  if (stream == nullptr) return -1;
  long fileSize = -1;
  if (std::fseek(stream, 0, SEEK_END) == 0) fileSize = std::ftell(stream);
  if (fileSize < 0 || static_cast<unsigned long>(fileSize) > kMostPackedFileBytes ||
      std::fseek(stream, 0, SEEK_SET) != 0) {
    std::fclose(stream);
    return -1;
  }
  uint8_t* packed = static_cast<uint8_t*>(std::malloc(fileSize > 0 ? static_cast<size_t>(fileSize) : 1));
  if (packed == nullptr) {
    ReportMemoryError();
    std::fclose(stream);
    return -1;
  }
  const size_t got = std::fread(packed, 1, static_cast<size_t>(fileSize), stream);
  std::fclose(stream);
  if (got != static_cast<size_t>(fileSize) || got < kLzsHeaderSize) {
    std::free(packed);
    return -1;
  }

  const LzsHeader header = ReadLzsHeader(packed);
  const uint64_t streamLength = header.packedSize > kLzsHeaderSize ? header.packedSize - kLzsHeaderSize : 0;
  if (header.packedSize > got || header.unpackedSize > MaxUnpackedSize(streamLength) ||
      header.unpackedSize > kMostUnpackedBytes) {
    std::free(packed);
    return -1;
  }
  uint8_t* image = static_cast<uint8_t*>(std::malloc(header.unpackedSize > 0 ? header.unpackedSize : 1));
  if (image == nullptr) {
    ReportMemoryError();
    std::free(packed);
    return -1;
  }
  const long long unpacked = UnpackCompressedData(packed, got, image, header.unpackedSize);
  std::free(packed);
  int handle = -1;
  if (unpacked > 0) handle = LoadSoundFromMemory(image, static_cast<int>(unpacked), -1);
  std::free(image);
  return handle;
}
