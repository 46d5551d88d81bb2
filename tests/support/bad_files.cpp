// Test support: broken and oversized file images, built byte for byte (zlib for CRCs and deflate).
#include "support/bad_files.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>

namespace bad_files {
namespace {

const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

void PutBe32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}
void PutLe32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 0; shift <= 24; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}
void PutLe16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

uint32_t Be32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}

uint32_t ChunkCrc(const uint8_t* typeAndData, size_t length) {
  return static_cast<uint32_t>(crc32(0, typeAndData, static_cast<uInt>(length)));
}

void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  PutBe32(out, static_cast<uint32_t>(data.size()));
  const size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBe32(out, ChunkCrc(out.data() + typeAt, 4 + data.size()));
}

std::vector<uint8_t> Header(uint32_t width, uint32_t height, uint8_t colourType) {
  std::vector<uint8_t> ihdr;
  PutBe32(ihdr, width);
  PutBe32(ihdr, height);
  ihdr.insert(ihdr.end(), {8, colourType, 0, 0, 0});  // depth, colour type, deflate, filter, not interlaced
  return ihdr;
}

// The 44 bytes before the samples of a PCM WAV file.
std::vector<uint8_t> WavHeader(uint32_t dataBytes, uint16_t channels = 2, uint16_t bits = 16, uint32_t rate = 44100) {
  std::vector<uint8_t> wav;
  wav.insert(wav.end(), {'R', 'I', 'F', 'F'});
  PutLe32(wav, 36 + dataBytes);
  wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutLe32(wav, 16);
  PutLe16(wav, 1);  // PCM
  PutLe16(wav, channels);
  PutLe32(wav, rate);
  PutLe32(wav, rate * channels * bits / 8);
  PutLe16(wav, static_cast<uint16_t>(channels * bits / 8));
  PutLe16(wav, bits);
  wav.insert(wav.end(), {'d', 'a', 't', 'a'});
  PutLe32(wav, dataBytes);
  return wav;
}

}  // namespace

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void FixPngCrcs(uint8_t* data, size_t size) {
  size_t pos = sizeof kPngSignature;
  constexpr size_t kFrame = 12;  // length, type, CRC
  while (pos <= size && size - pos >= kFrame) {
    const uint32_t length = Be32(data + pos);
    if (length > size - pos - kFrame) return;
    const uint32_t crc = ChunkCrc(data + pos + 4, 4 + size_t{length});
    uint8_t* at = data + pos + 8 + length;
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    pos += kFrame + length;
  }
}

std::vector<uint8_t> PngDeclaring(uint32_t width, uint32_t height) {
  std::vector<uint8_t> png(kPngSignature, kPngSignature + sizeof kPngSignature);
  PutChunk(png, "IHDR", Header(width, height, 6));
  // A few hundred zero bytes, deflated: a handful of empty rows at most.
  std::vector<uint8_t> rows(512, 0);
  uLongf packed = compressBound(static_cast<uLong>(rows.size()));
  std::vector<uint8_t> idat(packed);
  compress2(idat.data(), &packed, rows.data(), static_cast<uLong>(rows.size()), 9);
  idat.resize(packed);
  PutChunk(png, "IDAT", idat);
  PutChunk(png, "IEND", {});
  return png;
}

bool WritePng(const std::string& path, uint32_t width, uint32_t height, bool rgba, uint32_t noisyRows) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!f) return false;
  std::vector<uint8_t> head(kPngSignature, kPngSignature + sizeof kPngSignature);
  PutChunk(head, "IHDR", Header(width, height, rgba ? 6 : 0));
  if (std::fwrite(head.data(), 1, head.size(), f.get()) != head.size()) return false;

  // One data chunk, written as it is deflated; its length and CRC are known only at the end.
  const long lengthAt = std::ftell(f.get());
  const uint8_t placeholder[8] = {0, 0, 0, 0, 'I', 'D', 'A', 'T'};
  std::fwrite(placeholder, 1, sizeof placeholder, f.get());
  uint32_t crc = static_cast<uint32_t>(crc32(0, placeholder + 4, 4));
  uint64_t length = 0;

  z_stream z{};
  if (deflateInit(&z, 9) != Z_OK) return false;
  std::vector<uint8_t> row(size_t{width} * (rgba ? 4 : 1) + 1, 0);  // filter byte "none", then the pixels
  std::vector<uint8_t> out(1 << 16);
  std::mt19937 noise(7);
  bool ok = true;
  for (uint32_t y = 0; y <= height && ok; ++y) {
    const bool last = y == height;
    for (size_t i = 1; i < row.size(); ++i) row[i] = y < noisyRows ? static_cast<uint8_t>(noise()) : 0;
    z.next_in = row.data();
    z.avail_in = last ? 0 : static_cast<uInt>(row.size());
    int status;
    do {
      z.next_out = out.data();
      z.avail_out = static_cast<uInt>(out.size());
      status = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
      const size_t got = out.size() - z.avail_out;
      crc = static_cast<uint32_t>(crc32(crc, out.data(), static_cast<uInt>(got)));
      length += got;
      ok = std::fwrite(out.data(), 1, got, f.get()) == got;
    } while (ok && (z.avail_out == 0 || (last && status != Z_STREAM_END)));
  }
  deflateEnd(&z);
  if (!ok || length > 0x7fffffffu) return false;

  std::vector<uint8_t> tail;
  PutBe32(tail, crc);
  PutChunk(tail, "IEND", {});
  std::fwrite(tail.data(), 1, tail.size(), f.get());
  std::vector<uint8_t> lengthBytes;
  PutBe32(lengthBytes, static_cast<uint32_t>(length));
  std::fseek(f.get(), lengthAt, SEEK_SET);
  return std::fwrite(lengthBytes.data(), 1, 4, f.get()) == 4;
}

std::vector<uint8_t> SilentWav(uint32_t dataBytes, uint16_t channels, uint16_t bits, uint32_t rate) {
  std::vector<uint8_t> wav = WavHeader(dataBytes, channels, bits, rate);
  wav.resize(wav.size() + dataBytes, 0);
  return wav;
}

std::vector<uint8_t> PackedSilentWav(uint32_t dataBytes) {
  constexpr uint8_t kMarker = 0xFF;
  constexpr uint32_t kReach = 254;  // the longest back-reference, and the farthest
  const std::vector<uint8_t> header = WavHeader(dataBytes);
  std::vector<uint8_t> stream;
  for (uint8_t b : header) {
    stream.push_back(b);
    if (b == kMarker) stream.push_back(kMarker);  // an escaped marker byte
  }
  uint32_t left = dataBytes;
  const uint32_t literals = left < kReach ? left : kReach;
  stream.insert(stream.end(), literals, 0);
  left -= literals;
  while (left > 0) {
    const uint32_t n = left < kReach ? left : kReach;
    stream.insert(stream.end(), {kMarker, static_cast<uint8_t>(kReach), static_cast<uint8_t>(n)});
    left -= n;
  }
  std::vector<uint8_t> file;
  PutLe32(file, static_cast<uint32_t>(header.size()) + dataBytes);
  PutLe32(file, static_cast<uint32_t>(12 + stream.size()));
  PutLe32(file, kMarker);
  file.insert(file.end(), stream.begin(), stream.end());
  return file;
}

}  // namespace bad_files
