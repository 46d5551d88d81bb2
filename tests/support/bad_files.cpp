// Test support: broken and oversized file images, built byte for byte.
#include "support/bad_files.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>

namespace bad_files {
namespace {

// The eight bytes every PNG file image opens with; FixPngCrcs starts its chunk walk just past
// them.
const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// These are little-endian writers for the WAV fields, the packed file's fields and the stored
// blocks' lengths. For example, PutLe32 of 0x12345678 appends 78 56 34 12.
void PutLe32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 0; shift <= 24; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}
void PutLe16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

// Reads the big-endian 32-bit value at p, the order PNG chunk lengths use; the caller must make
// sure four bytes are there.
uint32_t Be32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// A zlib stream of the bytes as stored (uncompressed) blocks.
std::vector<uint8_t> StoredZlib(const std::vector<uint8_t>& raw) {
  // A zlib header for deflate with a 32 KiB window, which DeflatedRun writes the same way.
  std::vector<uint8_t> z = {0x78, 0x01};
  size_t at = 0;
  // A do-while, so empty input still gives one final stored block of length 0. Each block holds at
  // most 65535 bytes, so 70000 bytes make a block of 65535 and then a last one of 4465.
  do {
    const size_t n = std::min<size_t>(raw.size() - at, 0xFFFF);
    const bool last = at + n == raw.size();
    // The block's first byte holds only the final-block bit and type 00 (stored); a stored block's
    // length fields start on the next whole byte.
    z.push_back(last ? 1 : 0);
    PutLe16(z, static_cast<uint16_t>(n));
    // NLEN, the ones' complement of LEN, which a decoder checks against LEN.
    PutLe16(z, static_cast<uint16_t>(~n));
    z.insert(z.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + n));
    at += n;
  } while (at < raw.size());
  // The Adler-32 of the uncompressed bytes closes the stream, big-endian, with the b sum in the
  // high half.
  uint32_t a = 1, b = 0;  // Adler-32
  for (uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  PutBe32(z, b << 16 | a);
  return z;
}

// The 44 bytes before the samples of a PCM WAV file.
std::vector<uint8_t> WavHeader(uint32_t dataBytes, uint16_t channels = 2, uint16_t bits = 16, uint32_t rate = 44100) {
  std::vector<uint8_t> wav;
  wav.insert(wav.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size counts everything after its own 8 bytes: 36 header bytes plus the samples.
  PutLe32(wav, 36 + dataBytes);
  wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutLe32(wav, 16);
  PutLe16(wav, 1);  // PCM
  PutLe16(wav, channels);
  PutLe32(wav, rate);
  // Byte rate and block align: at the defaults 44100 * 2 * 16 / 8 = 176400 bytes a second and 4
  // bytes a sample frame.
  PutLe32(wav, rate * channels * bits / 8);
  PutLe16(wav, static_cast<uint16_t>(channels * bits / 8));
  PutLe16(wav, bits);
  wav.insert(wav.end(), {'d', 'a', 't', 'a'});
  PutLe32(wav, dataBytes);
  return wav;
}

}  // namespace

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  // Truncates, so a shorter image written over a longer file leaves none of the old bytes behind.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc) {
  // The reflected CRC-32 table, built on the first call and shared by every later one.
  static const std::array<uint32_t, 256> kTable = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  // The value returned is already inverted back. Passing it in as crc therefore continues the same
  // running CRC over more data, and the default 0 starts a new one.
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) crc = kTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void PutBe32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void PutPngChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  PutBe32(out, static_cast<uint32_t>(data.size()));
  // The CRC covers the type and data but not the length, so the type's offset is kept. The pointer
  // is taken only after the inserts, because they may move the buffer.
  const size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBe32(out, Crc32(out.data() + typeAt, 4 + data.size()));
}

void FixPngCrcs(uint8_t* data, size_t size) {
  size_t pos = sizeof kPngSignature;
  constexpr size_t kFrame = 12;  // length, type, CRC
  // pos <= size is tested first so size - pos cannot wrap. A chunk takes 12 bytes beyond its data,
  // and one whose declared length runs past the end stops the walk, leaving that CRC and all later
  // ones unchanged.
  while (pos <= size && size - pos >= kFrame) {
    const uint32_t length = Be32(data + pos);
    if (length > size - pos - kFrame) return;
    const uint32_t crc = Crc32(data + pos + 4, 4 + size_t{length});
    uint8_t* at = data + pos + 8 + length;
    // The CRC goes big-endian right after the data. For example, the 13-byte IHDR chunk at offset
    // 8 gets its CRC at 29, and the next chunk starts at 33.
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    pos += kFrame + length;
  }
}

std::vector<uint8_t> PngStart(uint32_t width, uint32_t height, bool rgba) {
  std::vector<uint8_t> png(kPngSignature, kPngSignature + sizeof kPngSignature);
  std::vector<uint8_t> ihdr;
  PutBe32(ihdr, width);
  PutBe32(ihdr, height);
  ihdr.insert(ihdr.end(), {8, static_cast<uint8_t>(rgba ? 6 : 0), 0, 0, 0});  // depth, colour, deflate, filter, no interlace
  PutPngChunk(png, "IHDR", ihdr);
  return png;
}

std::vector<uint8_t> DeflatedRun(uint8_t byte, uint32_t count) {
  std::vector<uint8_t> out = {0x78, 0x01};  // deflate, 32 KiB window, no dictionary
  // Bits waiting to be flushed and how many are held; put appends each whole byte as soon as eight
  // are held.
  uint32_t bits = 0;
  int held = 0;
  const auto put = [&](uint32_t value, int n) {  // fields go least significant bit first
    bits |= value << held;
    held += n;
    for (; held >= 8; held -= 8, bits >>= 8) out.push_back(static_cast<uint8_t>(bits));
  };
  const auto putCode = [&](uint32_t code, int n) {  // Huffman codes, most significant bit first
    uint32_t reversed = 0;
    // Reverses the n-bit code so that put, which writes least significant bit first, sends it most
    // significant bit first. For example, 0xC5 in 8 bits goes in as 0xA3.
    for (int i = 0; i < n; ++i) reversed |= ((code >> i) & 1u) << (n - 1 - i);
    put(reversed, n);
  };
  // Fixed-code literals: bytes 0-143 get 8-bit codes from 0x30, and bytes 144-255 get 9-bit codes
  // from 0x190. So byte 0 is 0x30 and byte 200 is 0x190 + 56 = 0x1C8.
  const uint32_t literal = byte < 144 ? 0x30u + byte : 0x190u + (byte - 144u);
  const int literalBits = byte < 144 ? 8 : 9;
  put(1, 1);  // the last block
  put(1, 2);  // fixed codes
  uint32_t made = 0;
  // One literal comes first, so every back-reference has the byte at distance 1 to copy. For count
  // 600: the literal, two runs of 258 (made reaches 517), then 83 literals, since 83 is under 258.
  if (count > 0) {
    putCode(literal, literalBits);
    made = 1;
  }
  for (; count - made >= 258; made += 258) {
    putCode(0xC5, 8);  // length 258 (symbol 285)
    putCode(0, 5);     // distance 1
  }
  for (; made < count; ++made) putCode(literal, literalBits);
  putCode(0, 7);  // end of block (symbol 256)
  // Pads the last partial byte with zeros so the Adler-32 that follows starts on a byte boundary.
  if (held > 0) put(0, 8 - held);
  uint32_t a = 1, b = 0;  // Adler-32
  for (uint32_t i = 0; i < count; ++i) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  PutBe32(out, b << 16 | a);
  return out;
}

std::vector<uint8_t> BlackPng(uint32_t width, uint32_t height, bool rgba) {
  std::vector<uint8_t> png = PngStart(width, height, rgba);
  // Each row is a filter byte 0 (none) followed by its samples, and every byte is zero. A 2 x 3
  // RGBA picture needs 3 * (2 * 4 + 1) = 27 bytes.
  const std::vector<uint8_t> rows(size_t{height} * (size_t{width} * (rgba ? 4 : 1) + 1), 0);
  PutPngChunk(png, "IDAT", StoredZlib(rows));
  PutPngChunk(png, "IEND", {});
  return png;
}

std::vector<uint8_t> PngDeclaring(uint32_t width, uint32_t height) {
  std::vector<uint8_t> png = PngStart(width, height, true);
  // A 10-pixel-wide RGBA row is 41 bytes, so 512 zero bytes hold about 12 rows. From width 128 up
  // (4 * 128 + 1 = 513) they hold less than one row.
  PutPngChunk(png, "IDAT", StoredZlib(std::vector<uint8_t>(512, 0)));  // a handful of empty rows at most
  PutPngChunk(png, "IEND", {});
  return png;
}

std::vector<uint8_t> SilentWav(uint32_t dataBytes, uint16_t channels, uint16_t bits, uint32_t rate) {
  std::vector<uint8_t> wav = WavHeader(dataBytes, channels, bits, rate);
  // resize fills the sample bytes with zeros.
  wav.resize(wav.size() + dataBytes, 0);
  return wav;
}

std::vector<uint8_t> PackedSilentWav(uint32_t dataBytes) {
  constexpr uint8_t kMarker = 0xFF;
  constexpr uint32_t kReach = 254;  // the longest back-reference, and the farthest
  const std::vector<uint8_t> header = WavHeader(dataBytes);
  std::vector<uint8_t> stream;
  // Header bytes go in as literals; a byte equal to the marker is written twice so it is not read
  // as the start of a back-reference.
  for (uint8_t b : header) {
    stream.push_back(b);
    if (b == kMarker) stream.push_back(kMarker);  // an escaped marker byte
  }
  uint32_t left = dataBytes;
  // Up to kReach zero literals come first, so each later reference kReach bytes back lands on
  // zeros only. For 1000 sample bytes: 254 literals, then references of 254, 254 and 238, which is
  // 9 bytes for the last 746.
  const uint32_t literals = left < kReach ? left : kReach;
  stream.insert(stream.end(), literals, 0);
  left -= literals;
  while (left > 0) {
    const uint32_t n = left < kReach ? left : kReach;
    stream.insert(stream.end(), {kMarker, static_cast<uint8_t>(kReach), static_cast<uint8_t>(n)});
    left -= n;
  }
  std::vector<uint8_t> file;
  // Three little-endian fields come before the stream: the unpacked size (44 + dataBytes), the
  // whole file's size including these 12 bytes, and the marker value.
  PutLe32(file, static_cast<uint32_t>(header.size()) + dataBytes);
  PutLe32(file, static_cast<uint32_t>(12 + stream.size()));
  PutLe32(file, kMarker);
  file.insert(file.end(), stream.begin(), stream.end());
  return file;
}

std::vector<uint8_t> Id3v2WithFramePastItsEnd() {
  return {'I', 'D', '3', 3,    0,    0x0C, 0, 0, 0, 0x18,                           // header: 24 bytes follow
          'T', 'C', 'O', 'P',  0x00, 0x9E, 0xFF, 0xFF, 0x60, 0x50, 0x00, 0x0E, 0x9E, 0x00,  // frame of 10 MB
          'I', 'D', '3', 3,    0,    0x0C, 0, 0, 0, 0};
}

std::vector<uint8_t> Mp3FramesRepeated(const std::vector<uint8_t>& mp3, double copies) {
  // Layer III frames from the first frame head; their lengths from the bit rate and sample rate.
  static const uint16_t kMpeg1[14] = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
  static const uint16_t kMpeg2[14] = {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
  static const uint32_t kRates[3] = {44100, 48000, 32000};
  std::vector<std::pair<size_t, size_t>> frames;  // start, length
  size_t pos = 0;
  while (pos + 4 <= mp3.size() && !(mp3[pos] == 0xFF && (mp3[pos + 1] & 0xE6) == 0xE2)) ++pos;
  while (pos + 4 <= mp3.size() && mp3[pos] == 0xFF && (mp3[pos + 1] & 0xE6) == 0xE2) {
    const int version = (mp3[pos + 1] >> 3) & 3;
    const int bitrateIndex = mp3[pos + 2] >> 4, rateIndex = (mp3[pos + 2] >> 2) & 3;
    // A reserved version (1), a free-format or bad bit rate index (0, 15) or a reserved rate index
    // (3) gives no length to compute, so the walk stops there.
    if (version == 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) break;
    const bool mpeg1 = version == 3;
    // Version 3 is MPEG-1; MPEG-2 (2) halves the table's rate and MPEG-2.5 (0) quarters it.
    const uint32_t rate = kRates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    const uint32_t bitrate = (mpeg1 ? kMpeg1 : kMpeg2)[bitrateIndex - 1] * 1000u;
    // Layer III length plus the padding bit. MPEG-1 at 128 kbit/s and 44100 Hz gives 144 * 128000
    // / 44100 = 417 bytes, or 418 when padded.
    const size_t length = (mpeg1 ? 144 : 72) * bitrate / rate + ((mp3[pos + 2] >> 1) & 1u);
    // A frame cut off by the end of the image is left out, and the walk stops.
    if (length > mp3.size() - pos) break;
    frames.emplace_back(pos, length);
    pos += length;
  }
  // The first frame is a Xing or Info frame when it says so after its side information.
  if (!frames.empty()) {
    const auto first = mp3.begin() + static_cast<std::ptrdiff_t>(frames[0].first);
    // Only the first 64 bytes are searched, or the whole frame when it is shorter; that span
    // covers the side information ahead of the mark.
    const auto firstEnd = first + static_cast<std::ptrdiff_t>(std::min<size_t>(frames[0].second, 64));
    for (const char* mark : {"Xing", "Info"}) {
      if (std::search(first, firstEnd, mark, mark + 4) != firstEnd) {
        frames.erase(frames.begin());
        break;
      }
    }
  }
  std::vector<uint8_t> out;
  // The copy count is rounded to the nearest frame. For example, 10 frames with copies 2.55 give
  // 26: two full passes, then the first 6 frames again. With no frames found, the result is empty.
  const auto total = static_cast<size_t>(copies * static_cast<double>(frames.size()) + 0.5);
  for (size_t i = 0; i < total && !frames.empty(); ++i) {
    const auto& f = frames[i % frames.size()];
    out.insert(out.end(), mp3.begin() + static_cast<std::ptrdiff_t>(f.first),
               mp3.begin() + static_cast<std::ptrdiff_t>(f.first + f.second));
  }
  return out;
}

std::vector<uint8_t> SilentMp3(uint32_t rate, int frames) {
  const uint8_t rateIndex = rate == 48000 ? 1 : rate == 32000 ? 2 : 0;
  const uint8_t head[4] = {0xFF, 0xFB, static_cast<uint8_t>(9 << 4 | rateIndex << 2), 0xC0};  // 128 kbit/s, mono
  // No padding is set, so every frame has this length, the four head bytes included: 417 bytes at
  // 44100, 384 at 48000 and 576 at 32000.
  const size_t length = 144 * 128000 / rate;
  std::vector<uint8_t> out;
  for (int i = 0; i < frames; ++i) {
    out.insert(out.end(), head, head + 4);
    // Everything after the head stays zero.
    out.resize(out.size() + length - 4, 0);
  }
  return out;
}

}  // namespace bad_files
