// Test support: file images that once broke a load, built byte for byte. Shared by the fault matrix,
// the file-cap tests, the load-bounds tool and the picture fuzz target's mutator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace bad_files {

// A whole file's bytes (empty when it cannot be read), and a file written with exactly these bytes.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

// The CRC-32 of PNG chunks (and zlib's), continued from crc.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0);

// Sets the CRC of every whole chunk of a PNG file image that follows the signature, so that bytes
// changed inside a chunk still pass libpng's check. Stops at the first chunk cut off by the end.
void FixPngCrcs(uint8_t* data, size_t size);

// The start of a PNG file image: the signature and the header of a width x height picture, 8-bit
// grey or RGBA, not interlaced. Then come data chunks (PutPngChunk "IDAT": a zlib stream of the
// rows, each row a filter byte and the pixels) and the end (PutPngChunk "IEND").
std::vector<uint8_t> PngStart(uint32_t width, uint32_t height, bool rgba);
void PutPngChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data);
void PutBe32(std::vector<uint8_t>& out, uint32_t v);

// A zlib stream of `count` bytes of one value, as back-references of the longest length in fixed
// codes: 7.9 MB make about 7.7 KB. (Built by hand: the test kit needs no zlib.)
std::vector<uint8_t> DeflatedRun(uint8_t byte, uint32_t count);

// A complete PNG file image of width x height black pixels, 8-bit grey or RGBA, its rows stored
// in the zlib stream without compression.
std::vector<uint8_t> BlackPng(uint32_t width, uint32_t height, bool rgba);

// A PNG file image (signature, header, one small data chunk, end, every CRC right) whose header
// declares width x height, 8-bit RGBA. Its data holds a few rows at most: a decoder that believes
// the header allocates for the whole picture before it finds the rows missing.
std::vector<uint8_t> PngDeclaring(uint32_t width, uint32_t height);

// A WAV file image of silence: PCM, dataBytes bytes of samples (44.1 kHz 16-bit stereo unless told).
std::vector<uint8_t> SilentWav(uint32_t dataBytes, uint16_t channels = 2, uint16_t bits = 16, uint32_t rate = 44100);

// The title music's packed file around a silent WAV (see SilentWav) of dataBytes bytes of samples:
// 44 + dataBytes bytes unpacked, about 3 bytes per 254 of them packed.
std::vector<uint8_t> PackedSilentWav(uint32_t dataBytes);

// An ID3v2.3 tag (34 bytes) with a "TCOP" frame whose size runs far past the tag, then the start of
// a second tag: SDL_mixer 2.6.2 reads outside its buffer on it (a segmentation fault) when it is
// given the tag at the start of an MP3.
std::vector<uint8_t> Id3v2WithFramePastItsEnd();

// The layer III audio frames of an MP3 file image (a leading Xing or Info frame left out: it
// would tell the length of one copy) repeated `copies` times, to the nearest whole frame: a long
// MP3 the decoder takes as one clean stream.
std::vector<uint8_t> Mp3FramesRepeated(const std::vector<uint8_t>& mp3, double copies);

// An MP3 file image of `frames` silent MPEG-1 layer III frames, mono at 128 kbit/s, at the sample
// rate given (44100, 48000 or 32000): every side-information and data bit zero.
std::vector<uint8_t> SilentMp3(uint32_t rate, int frames);

}  // namespace bad_files
