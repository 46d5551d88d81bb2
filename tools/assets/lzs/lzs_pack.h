// Packer for the game's compressed sound file: a 12-byte header (unpacked size, packed size,
// marker) and an LZ77 byte stream in which one marker byte introduces escapes and back-references.
// The game only unpacks; this packer is a build tool.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lzs {

// Back-references reach at most 254 bytes back (a distance byte may not equal the marker) and
// copy at most 255 bytes, never more than their distance.
constexpr size_t kMaxDistance = 254;
constexpr size_t kMaxLength = 255;

// The least frequent byte value of the data (the lowest such value on a tie): the cheapest marker.
int ChooseMarker(const uint8_t* data, size_t size);

// Packs with the given marker (0..255) into a complete file image, header included.
std::vector<uint8_t> Pack(const uint8_t* data, size_t size, int marker);
// Packs with the cheapest marker.
std::vector<uint8_t> Pack(const uint8_t* data, size_t size);

}  // namespace lzs
