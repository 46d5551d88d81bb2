// Test support: file images that once broke a load, built byte for byte. Shared by the fault matrix,
// the file-cap tests, the load-bounds tool and the picture fuzz target's mutator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bad_files {

// A whole file's bytes (empty when it cannot be read), and a file written with exactly these bytes.
std::vector<uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// Sets the CRC of every whole chunk of a PNG file image that follows the signature, so that bytes
// changed inside a chunk still pass libpng's check. Stops at the first chunk cut off by the end.
void FixPngCrcs(uint8_t* data, size_t size);

// A PNG file image (signature, header, one small data chunk, end, every CRC right) whose header
// declares width x height, 8-bit RGBA. Its data holds a few rows at most: a decoder that believes
// the header allocates for the whole picture before it finds the rows missing.
std::vector<uint8_t> PngDeclaring(uint32_t width, uint32_t height);

// Writes a complete, valid PNG file of width x height pixels, 8-bit grey or RGBA, every row there,
// deflated as tightly as zlib can: the first noisyRows rows random bytes (always the same), the
// rest black. A black 30000 x 30000 grey picture takes a few seconds and about 1 MB.
bool WritePng(const std::string& path, uint32_t width, uint32_t height, bool rgba, uint32_t noisyRows = 0);

// A WAV file image of silence: PCM, dataBytes bytes of samples (44.1 kHz 16-bit stereo unless told).
std::vector<uint8_t> SilentWav(uint32_t dataBytes, uint16_t channels = 2, uint16_t bits = 16, uint32_t rate = 44100);

// The title music's packed file around a silent WAV (see SilentWav) of dataBytes bytes of samples:
// 44 + dataBytes bytes unpacked, about 3 bytes per 254 of them packed.
std::vector<uint8_t> PackedSilentWav(uint32_t dataBytes);

}  // namespace bad_files
