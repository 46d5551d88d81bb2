// Sound file images read from their headers: the kinds the mixer is given, and a bound on how many
// bytes each decodes to, so a long or swollen file is refused before it is decoded.
#include "platform/common/sound_probe.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace sound_probe {
namespace {

constexpr uint64_t kUnknown = std::numeric_limits<uint64_t>::max();

uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Below this rate one byte of a file could swell into hundreds of decoded bytes.
constexpr uint32_t kLowestRate = 4000;
constexpr uint32_t kHighestRate = 384000;
constexpr int kMostFileChannels = 8;

bool SaneFormat(uint32_t channels, uint32_t rate) {
  return channels >= 1 && channels <= kMostFileChannels && rate >= kLowestRate && rate <= kHighestRate;
}

// Bytes of the mixer's samples that `frames` sample frames at `rate` become (rounded up).
uint64_t MixerBytes(uint64_t frames, uint32_t rate, uint32_t outRate, uint32_t outChannels) {
  return (frames * outRate + rate - 1) / rate * outChannels * 2;
}

struct WavFormat {
  uint16_t tag = 0;
  uint16_t channels = 0;
  uint32_t rate = 0;
  uint16_t bits = 0;
  uint32_t dataBytes = 0;
};

// Walks the RIFF chunks as SDL does (first "fmt " before the first "data", pad byte after odd
// lengths). SDL allocates a chunk's declared length before reading it, so every chunk up to the
// samples must lie inside the file.
bool SaneWav(const uint8_t* d, size_t size, WavFormat* format) {
  bool haveFormat = false;
  size_t pos = 12;
  while (pos <= size && size - pos >= 8) {
    const uint8_t* id = d + pos;
    uint32_t length = Le32(d + pos + 4);
    size_t body = pos + 8;
    if (length > size - body) return false;
    if (std::memcmp(id, "fmt ", 4) == 0 && !haveFormat) {
      if (length < 16) return false;
      format->tag = Le16(d + body);
      format->channels = Le16(d + body + 2);
      format->rate = Le32(d + body + 4);
      format->bits = Le16(d + body + 14);
      if (!SaneFormat(format->channels, format->rate)) return false;
      haveFormat = true;
    } else if (std::memcmp(id, "data", 4) == 0) {
      format->dataBytes = length;
      return haveFormat && length > 0;
    }
    pos = body + length + (length & 1u);
  }
  return false;
}

// Plain samples (PCM, float, or either in an extensible header) take whole bytes per sample; the
// compressed formats SDL reads take at least 4 bits.
uint64_t WavBound(const WavFormat& f, uint32_t outRate, uint32_t outChannels) {
  constexpr uint16_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;
  uint64_t frames;
  if (f.tag == kPcm || f.tag == kFloat || f.tag == kExtensible) {
    const uint64_t frameBytes = std::max<uint64_t>(1, uint64_t{f.channels} * ((f.bits + 7u) / 8u));
    frames = f.dataBytes / frameBytes;
  } else {
    frames = uint64_t{f.dataBytes} * 2 / f.channels;
  }
  return MixerBytes(frames, f.rate, outRate, outChannels);
}

// The first page of an Ogg stream must open a Vorbis stream at a sane rate.
bool SaneOggVorbis(const uint8_t* d, size_t size) {
  constexpr size_t kPageHeader = 27;
  if (size < kPageHeader) return false;
  size_t packet = kPageHeader + d[26];
  constexpr size_t kIdHeader = 16;  // type, "vorbis", version, channels, rate
  if (size < packet + kIdHeader) return false;
  const uint8_t* p = d + packet;
  if (p[0] != 1 || std::memcmp(p + 1, "vorbis", 6) != 0) return false;
  return SaneFormat(p[11], Le32(p + 12));
}

// Every page found anywhere in the image (the reader resyncs on "OggS" after damage) and every
// packet ending on it; a Vorbis packet gives at most half of the stream's long block in samples.
uint64_t OggVorbisBound(const uint8_t* d, size_t size, uint32_t outRate, uint32_t outChannels) {
  constexpr size_t kPageHeader = 27;
  constexpr size_t kIdHeader = 30;
  constexpr int kLargestBlockExponent = 13;  // 8192 samples, the largest Vorbis allows
  uint64_t packets = 0;
  uint64_t longestBlock = 0;
  uint32_t lowestRate = 0;
  for (size_t pos = 0; size - pos >= kPageHeader; ++pos) {
    if (std::memcmp(d + pos, "OggS", 4) != 0) continue;
    const size_t segments = d[pos + 26];
    if (size - pos - kPageHeader < segments) continue;
    const uint8_t* lacing = d + pos + kPageHeader;
    for (size_t i = 0; i < segments; ++i) packets += lacing[i] < 255 ? 1 : 0;
    const size_t body = pos + kPageHeader + segments;
    if (size - body >= kIdHeader && d[body] == 1 && std::memcmp(d + body + 1, "vorbis", 6) == 0) {
      const uint32_t rate = Le32(d + body + 12);
      if (!SaneFormat(d[body + 11], rate)) return kUnknown;
      lowestRate = lowestRate == 0 ? rate : std::min(lowestRate, rate);
      const int exponent = std::min(d[body + 28] >> 4, kLargestBlockExponent);
      longestBlock = std::max<uint64_t>(longestBlock, uint64_t{1} << exponent);
    }
  }
  if (lowestRate == 0) return kUnknown;
  return MixerBytes(packets * (longestBlock / 2), lowestRate, outRate, outChannels);
}

struct MpegFrame {
  uint32_t bytes = 0;  // 0: free format, whose length the header does not tell
  uint32_t samples = 0;
  uint32_t rate = 0;
};

// An MPEG audio frame header (layers I to III, MPEG 1, 2 and 2.5) with no reserved field.
bool ReadMpegHeader(const uint8_t* p, MpegFrame* f) {
  if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
  const int version = (p[1] >> 3) & 3;  // 3: MPEG 1, 2: MPEG 2, 0: MPEG 2.5, 1: reserved
  const int layer = 4 - ((p[1] >> 1) & 3);  // 4: reserved
  const int bitrateIndex = p[2] >> 4;
  const int rateIndex = (p[2] >> 2) & 3;
  const uint32_t padding = (p[2] >> 1) & 1u;
  if (version == 1 || layer == 4 || bitrateIndex == 15 || rateIndex == 3) return false;
  static const uint32_t kRates[3] = {44100, 48000, 32000};
  const bool mpeg1 = version == 3;
  f->rate = kRates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
  f->samples = layer == 1 ? 384 : (layer == 3 && !mpeg1) ? 576 : 1152;
  // kbit/s by index (1 to 14) for: MPEG 1 layer I, II, III; MPEG 2 and 2.5 layer I, then II and III.
  static const uint16_t kBitrates[5][14] = {
      {32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
      {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
      {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
      {32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
      {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
  };
  if (bitrateIndex == 0) {
    f->bytes = 0;
    return true;
  }
  const int row = mpeg1 ? layer - 1 : layer == 1 ? 3 : 4;
  const uint32_t bitrate = kBitrates[row][bitrateIndex - 1] * 1000u;
  if (layer == 1) {
    f->bytes = (12 * bitrate / f->rate + padding) * 4;
  } else {
    f->bytes = ((layer == 3 && !mpeg1) ? 72 : 144) * bitrate / f->rate + padding;
  }
  return true;
}

// An ID3v2 tag at p: its whole length, else 0.
size_t Id3v2Length(const uint8_t* p, size_t left) {
  constexpr size_t kHeader = 10;
  if (left < kHeader || std::memcmp(p, "ID3", 3) != 0 || p[3] == 0xFF || p[4] == 0xFF) return 0;
  uint32_t length = 0;
  for (int i = 6; i < 10; ++i) {
    if (p[i] & 0x80) return 0;
    length = length << 7 | p[i];
  }
  const bool footer = (p[5] & 0x10) != 0;
  return kHeader + length + (footer ? kHeader : 0);
}

// The frames from the start, one after another as a decoder takes them; tags are skipped. A byte
// that belongs to no frame and no tag is one a decoder searches through for a frame of its own:
// the densest frames (free-format ones of a few bytes) make at most about 1000 decoded bytes of one.
uint64_t MpegBound(const uint8_t* d, size_t size, uint32_t outRate, uint32_t outChannels) {
  constexpr uint64_t kMostBytesPerStrayByte = 1024;
  constexpr size_t kId3v1Length = 128;
  uint64_t decoded = 0;
  uint64_t stray = 0;
  size_t pos = 0;
  while (pos < size) {
    const size_t left = size - pos;
    if (const size_t tag = Id3v2Length(d + pos, left)) {
      pos += std::min(tag, left);
      continue;
    }
    if (left == kId3v1Length && std::memcmp(d + pos, "TAG", 3) == 0) break;
    MpegFrame f;
    if (left >= 4 && ReadMpegHeader(d + pos, &f) && f.bytes >= 4) {
      decoded += MixerBytes(f.samples, f.rate, outRate, outChannels);
      pos += std::min<size_t>(f.bytes, left);
      continue;
    }
    ++stray;
    ++pos;
  }
  return decoded + stray * kMostBytesPerStrayByte * outChannels / 2;
}

// The start of an MPEG layer III frame head, as the mixer knows an MP3 that has no ID3v2 tag:
// sync bits, then layer III.
bool StartsLayer3Frame(const uint8_t* p) { return p[0] == 0xFF && (p[1] & 0xE6) == 0xE2; }

// The length of the tag that ends at `end`, with `left` bytes of the image before it: 0 when none
// ends there, SIZE_MAX for one that cannot be measured or would reach past those bytes. Each
// kind is known by the marks the mixer looks for.
size_t EndTagLength(const uint8_t* end, size_t left) {
  constexpr size_t kBroken = SIZE_MAX;
  constexpr size_t kId3v1 = 128;
  if (left >= kId3v1 && std::memcmp(end - kId3v1, "TAG", 3) == 0) return kId3v1;
  constexpr size_t kApeFooter = 32;  // "APETAGEX", version, size (footer included), items, flags
  if (left >= kApeFooter && std::memcmp(end - kApeFooter, "APETAGEX", 8) == 0) {
    const uint8_t* f = end - kApeFooter;
    const uint32_t version = Le32(f + 8);
    const bool reservedClear = Le32(f + 24) == 0 && Le32(f + 28) == 0;
    if ((version == 1000 || version == 2000) && reservedClear) {
      uint64_t length = Le32(f + 12);  // the items and the footer
      if (length < kApeFooter) return kBroken;
      if (version == 2000 && (Le32(f + 20) & 0x80000000u) != 0) length += kApeFooter;  // a header too
      return length <= left ? static_cast<size_t>(length) : kBroken;
    }
  }
  constexpr size_t kLyricsFooter = 15;  // six digits of size (v2 only), then "LYRICS200" or "LYRICSEND"
  constexpr size_t kLyricsBegin = 11;   // "LYRICSBEGIN"
  if (left >= kLyricsFooter && std::memcmp(end - 9, "LYRICS200", 9) == 0) {
    size_t length = 0;
    for (const uint8_t* p = end - kLyricsFooter; p < end - 9; ++p) {
      if (*p < '0' || *p > '9') return kBroken;
      length = length * 10 + static_cast<size_t>(*p - '0');
    }
    length += kLyricsFooter;
    if (length > left || length < kLyricsFooter + kLyricsBegin) return kBroken;
    return std::memcmp(end - length, "LYRICSBEGIN", kLyricsBegin) == 0 ? length : kBroken;
  }
  if (left >= kLyricsFooter && std::memcmp(end - 9, "LYRICSEND", 9) == 0) {
    // Version 1 gives no size: the tag starts at the first "LYRICSBEGIN" in the last 5120 bytes.
    constexpr size_t kLyrics1Window = 5120;
    const uint8_t* from = end - std::min(left, kLyrics1Window);
    for (const uint8_t* p = from; p + kLyricsBegin <= end - 9; ++p) {
      if (std::memcmp(p, "LYRICSBEGIN", kLyricsBegin) == 0) return static_cast<size_t>(end - p);
    }
    return kBroken;
  }
  constexpr size_t kMusicMatchFooter = 48;
  if (left >= kMusicMatchFooter && std::memcmp(end - kMusicMatchFooter, "Brava Software Inc.", 19) == 0) return kBroken;
  return 0;
}

}  // namespace

bool Mp3WithoutTags(const uint8_t* d, size_t size, size_t* begin, size_t* end) {
  size_t b = 0;
  while (const size_t tag = Id3v2Length(d + b, size - b)) {
    if (tag > size - b) return false;
    b += tag;
  }
  // The mixer knows an MP3 by its first bytes, so the frames are given from the first frame head;
  // the decoder would have searched through the bytes before it all the same.
  while (b + 4 <= size && !StartsLayer3Frame(d + b)) ++b;
  size_t e = size;
  while (const size_t tag = EndTagLength(d + e, e - b)) {
    if (tag == SIZE_MAX) return false;
    e -= tag;
  }
  if (e < b + 4) return false;
  *begin = b;
  *end = e;
  return true;
}

bool LooksLikeSupportedAudio(const uint8_t* d, size_t size) {
  if (size < 12) return false;
  WavFormat wav;
  if (std::memcmp(d, "RIFF", 4) == 0) return std::memcmp(d + 8, "WAVE", 4) == 0 && SaneWav(d, size, &wav);
  if (std::memcmp(d, "OggS", 4) == 0) return SaneOggVorbis(d, size);
  if (std::memcmp(d, "ID3", 3) == 0) return true;
  return StartsLayer3Frame(d);
}

uint64_t DecodedBytesBound(const uint8_t* d, size_t size, uint32_t outRate, uint32_t outChannels) {
  if (d == nullptr || !LooksLikeSupportedAudio(d, size)) return kUnknown;
  if (std::memcmp(d, "RIFF", 4) == 0) {
    WavFormat wav;
    SaneWav(d, size, &wav);
    return WavBound(wav, outRate, outChannels);
  }
  if (std::memcmp(d, "OggS", 4) == 0) return OggVorbisBound(d, size, outRate, outChannels);
  return MpegBound(d, size, outRate, outChannels);
}

}  // namespace sound_probe
