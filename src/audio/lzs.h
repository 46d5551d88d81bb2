// The game's own compressed sound file: a byte-oriented LZ77 stream with one marker byte,
// unpacked in memory into a complete sound file image for the platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

constexpr size_t kLzsHeaderSize = 12;

struct LzsHeader {
  uint32_t unpackedSize;
  uint32_t packedSize;  // 12 + length of the packed stream
  uint32_t marker;      // a value above 255 matches no byte
};

// Reads the header of a file image of at least 12 bytes.
LzsHeader ReadLzsHeader(const uint8_t* file);

// Unpacks the file image into out (outSize bytes, the header's unpacked size). Gives the unpacked
// size, or -1 when the file is malformed: packed size beyond the file, a reference reaching before
// the output or overlapping the bytes it writes (D < n), output past the unpacked size, a token cut
// off, or fewer bytes than the unpacked size. Never reads or writes outside the two buffers.
long long UnpackCompressedData(const uint8_t* file, size_t fileSize, uint8_t* out, size_t outSize);

// The largest packed file read, and the largest unpacked size believed: the title music unpacks to
// about 1 MiB. The unpacked image is alive while it decodes, so its cap is kept small.
constexpr uint32_t kMostPackedFileBytes = uint32_t{16} << 20;
constexpr uint32_t kMostUnpackedBytes = uint32_t{4} << 20;

// Reads the whole stream, unpacks it and gives a sound handle from LoadSoundFromMemory, or -1.
// A file above kMostPackedFileBytes, or declaring more than kMostUnpackedBytes, is refused before
// anything is allocated. Always closes the stream and releases both buffers. With the file's name,
// a file that gives no sound says why in one line on standard error (ReportSkippedFile).
int LoadCompressedSound(std::FILE* stream, const char* name = nullptr);

// The largest unpacked size a packed stream of this length can produce (a three-byte reference
// gives at most 255 bytes); a header that claims more is not believed.
constexpr uint64_t MaxUnpackedSize(uint64_t streamLength) { return (streamLength / 3 + 1) * 255; }
