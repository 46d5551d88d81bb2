// Unpacker and loader of the title music's compressed file.
#include "audio/lzs.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/platform.h"

namespace {

// Least significant byte first; the bytes 10 00 00 00 (hex) give 16. Four readable bytes are
// needed at p.
uint32_t ReadLe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

void ReportMemoryError() {
  std::fputs("    Memory alloc Error!!\n", stdout);
  std::fflush(stdout);
}

}  // namespace

// Unpacked size, packed size and marker lie at offsets 0, 4 and 8; the caller ensures 12 bytes.
LzsHeader ReadLzsHeader(const uint8_t* file) {
  return LzsHeader{ReadLe32(file), ReadLe32(file + 4), ReadLe32(file + 8)};
}

long long UnpackCompressedData(const uint8_t* file, size_t fileSize, uint8_t* out, size_t outSize) {
  if (file == nullptr || fileSize < kLzsHeaderSize) return -1;
  const LzsHeader header = ReadLzsHeader(file);
  // outSize must match exactly; together with the check after the loop, the stream has to fill out
  // exactly.
  if (header.unpackedSize != outSize) return -1;
  if (header.packedSize > fileSize) return -1;

  const uint8_t* stream = file + kLzsHeaderSize;
  // packedSize counts the header, so a value of 12 or less leaves an empty stream, which succeeds
  // only when outSize is 0.
  const size_t end = header.packedSize > kLzsHeaderSize ? header.packedSize - kLzsHeaderSize : 0;
  // A marker above 255 matches no byte, so every byte is copied as a literal.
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
    // The marker twice stands for one literal marker byte.
    if (d == m) {
      if (produced >= outSize) return -1;
      out[produced++] = m;
      in += 2;
      continue;
    }
    if (in + 2 >= end) return -1;  // reference cut off
    const size_t n = stream[in + 2];
    // The code equal to the marker is taken by the escape, so codes above it shift down by one.
    // With marker 32, code 33 gives distance 32, and distances are never skipped.
    const size_t distance = d > m ? d - 1u : d;
    // distance < n refuses overlap, which memcpy does not allow. n of 0 passes, copies nothing and
    // uses three bytes.
    if (distance == 0 || distance > produced || distance < n) return -1;
    // Written as a subtraction so it cannot overflow; produced never exceeds outSize here.
    if (n > outSize - produced) return -1;
    std::memcpy(out + produced, out + produced - distance, n);
    produced += n;
    in += 3;
  }
  if (produced != outSize) return -1;
  return static_cast<long long>(header.unpackedSize);
}

int LoadCompressedSound(std::FILE* stream, const char* name) {
  if (stream == nullptr) return -1;
  // Gives -1, so each refusal can return it directly. Without a name the refusal is silent.
  const auto skipped = [name](const char* reason) {
    if (name != nullptr) ReportSkippedFile(name, reason);
    return -1;
  };
  long fileSize = -1;
  if (std::fseek(stream, 0, SEEK_END) == 0) fileSize = std::ftell(stream);
  // A failed fseek leaves fileSize at -1, just as a failed ftell does.
  if (fileSize < 0 || static_cast<unsigned long>(fileSize) > kMostPackedFileBytes ||
      std::fseek(stream, 0, SEEK_SET) != 0) {
    std::fclose(stream);
    return skipped(fileSize < 0 ? "its size cannot be told"
                                : "larger than 16 MiB, the most the game reads of a packed sound");
  }
  // One byte is asked for even when the file is empty, so a null result always means out of
  // memory.
  uint8_t* packed = static_cast<uint8_t*>(std::malloc(fileSize > 0 ? static_cast<size_t>(fileSize) : 1));
  if (packed == nullptr) {
    ReportMemoryError();
    std::fclose(stream);
    return skipped("out of memory");
  }
  const size_t got = std::fread(packed, 1, static_cast<size_t>(fileSize), stream);
  std::fclose(stream);
  if (got != static_cast<size_t>(fileSize) || got < kLzsHeaderSize) {
    std::free(packed);
    return skipped(got != static_cast<size_t>(fileSize) ? "cannot be read"
                   : got == 0                            ? "an empty file"
                                                         : "a packed sound cut short (no whole header)");
  }

  const LzsHeader header = ReadLzsHeader(packed);
  const uint64_t streamLength = header.packedSize > kLzsHeaderSize ? header.packedSize - kLzsHeaderSize : 0;
  // The bound comes from the header's own stream length. A packedSize of 312 gives a 300-byte
  // stream, at most (100 + 1) × 255 = 25755 bytes unpacked, and a claim above that is refused
  // before allocating.
  if (header.packedSize > got || header.unpackedSize > MaxUnpackedSize(streamLength) ||
      header.unpackedSize > kMostUnpackedBytes) {
    std::free(packed);
    return skipped(header.packedSize > got ? "a packed sound cut short (its header claims more bytes than the file has)"
                   : header.unpackedSize > MaxUnpackedSize(streamLength)
                       ? "a damaged packed sound (its header claims more than its stream can unpack to)"
                       : "a packed sound that unpacks to more than 4 MiB, the most the game unpacks");
  }
  uint8_t* image = static_cast<uint8_t*>(std::malloc(header.unpackedSize > 0 ? header.unpackedSize : 1));
  if (image == nullptr) {
    ReportMemoryError();
    std::free(packed);
    return skipped("out of memory");
  }
  // outSize is the header's own size, so the size check in UnpackCompressedData always passes.
  const long long unpacked = UnpackCompressedData(packed, got, image, header.unpackedSize);
  std::free(packed);
  int handle = -1;
  // 0 comes only from a header declaring 0 bytes with an empty stream. The caps above keep the
  // size well within int.
  if (unpacked > 0) {
    handle = LoadNamedSoundFromMemory(image, static_cast<int>(unpacked), name);
  } else {
    skipped(unpacked == 0 ? "a packed sound that unpacks to nothing" : "a damaged packed sound (its stream does not unpack)");
  }
  std::free(image);
  return handle;
}
