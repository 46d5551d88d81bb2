// morutemorute2-load-bounds: one load of one file, timed, with the peak memory it added; and the
// worst files of each kind, built. scripts/load-bounds runs it once per file and run, each in a
// fresh process, and prints the medians.
//
//   morutemorute2-load-bounds make DIR        writes the built worst files into DIR/DATA and DIR/MUSIC
//   morutemorute2-load-bounds pack IN OUT     packs IN into the title music's format as it is
//   morutemorute2-load-bounds frames IN COPIES OUT
//                                             writes the MP3 IN's audio frames (no Info frame)
//                                             COPIES times over (a fraction: to the nearest frame)
//   morutemorute2-load-bounds wav SECONDS OUT writes a silent WAV, 8-bit mono at 22,050 Hz
//   morutemorute2-load-bounds load KIND PATH  from the working directory, loads PATH (a game path
//                                             such as DATA\p.png) as the game loads its kind
//                                             (picture: LoadImage; sound: LoadSound; packed: the
//                                             title's OpenGameFile and LoadCompressedSound) on the
//                                             headless platform, and prints
//                                             "MILLISECONDS EXTRA_PEAK_KIB HANDLE"

#include <zlib.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "audio/lzs.h"
#include "platform/common/game_files.h"
#include "platform/platform.h"
#include "platform/render/render.h"
#include "support/bad_files.h"

namespace {

namespace fs = std::filesystem;

// A line of /proc/self/status, in KiB ("VmRSS", "VmHWM").
long StatusKib(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const size_t n = std::strlen(field);
  while (std::getline(status, line)) {
    if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':') return std::stol(line.substr(n + 1));
  }
  return -1;
}

// Resets the peak resident size to the present one (Linux 4.0 and later).
bool ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  return static_cast<bool>(clear);
}

int Load(const std::string& kind, const std::string& path) {
  if (kind == "picture") return LoadImage(path.c_str(), 0);
  if (kind == "sound") return LoadSound(path.c_str(), 3, -1);
  if (kind == "packed") {
    std::FILE* file = OpenGameFile(path.c_str());
    return file != nullptr ? LoadCompressedSound(file) : -1;
  }
  return -2;
}

int Measure(const std::string& kind, const std::string& path) {
  if (PlatformInit() != 0) return 1;
  // Warm the decoders up on a file of the same kind, so their one-time set-up is not counted.
  // (Another file than the good ones measured: loads of one file share what it decoded.)
  Load(kind, kind == "picture" ? "DATA\\jiki.png" : kind == "sound" ? "MUSIC\\start01.mp3" : "MUSIC\\pimmo-fly.lzs");
  if (!ResetPeak()) {
    std::fprintf(stderr, "cannot reset the peak resident size\n");
    return 1;
  }
  const long before = StatusKib("VmRSS");
  const auto start = std::chrono::steady_clock::now();
  const int handle = Load(kind, path);
  const auto end = std::chrono::steady_clock::now();
  const long peak = StatusKib("VmHWM");
  if (handle == -2) return 2;
  std::printf("%.3f %ld %d\n", std::chrono::duration<double, std::milli>(end - start).count(), peak - before, handle);
  PlatformEnd();
  return 0;
}

// The title music's packed format around a file as it is: a marker above 255 makes every byte of
// the stream a literal.
std::vector<uint8_t> PackedAsItIs(const std::vector<uint8_t>& file) {
  std::vector<uint8_t> packed;
  packed.reserve(kLzsHeaderSize + file.size());
  const uint32_t header[3] = {static_cast<uint32_t>(file.size()), static_cast<uint32_t>(kLzsHeaderSize + file.size()), 256};
  for (uint32_t field : header) {
    for (int i = 0; i < 4; ++i) packed.push_back(static_cast<uint8_t>(field >> (8 * i)));
  }
  packed.insert(packed.end(), file.begin(), file.end());
  return packed;
}

// Writes a complete PNG file of width x height pixels, 8-bit grey or RGBA, every row there, deflated
// by zlib as it goes: the first noisyRows rows random bytes (always the same), the rest black.
bool WritePng(const fs::path& path, uint32_t width, uint32_t height, bool rgba, uint32_t noisyRows) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.string().c_str(), "wb"), std::fclose);
  if (!f) return false;
  const std::vector<uint8_t> start = bad_files::PngStart(width, height, rgba);
  std::fwrite(start.data(), 1, start.size(), f.get());
  // One data chunk, written as it is deflated; its length and CRC are known only at the end.
  const long lengthAt = std::ftell(f.get());
  const uint8_t chunkHead[8] = {0, 0, 0, 0, 'I', 'D', 'A', 'T'};
  std::fwrite(chunkHead, 1, sizeof chunkHead, f.get());
  uint32_t crc = bad_files::Crc32(chunkHead + 4, 4);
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
      crc = bad_files::Crc32(out.data(), got, crc);
      length += got;
      ok = std::fwrite(out.data(), 1, got, f.get()) == got;
    } while (ok && (z.avail_out == 0 || (last && status != Z_STREAM_END)));
  }
  deflateEnd(&z);
  if (!ok || length > 0x7fffffffu) return false;
  std::vector<uint8_t> tail;
  bad_files::PutBe32(tail, crc);
  bad_files::PutPngChunk(tail, "IEND", {});
  std::fwrite(tail.data(), 1, tail.size(), f.get());
  std::vector<uint8_t> lengthBytes;
  bad_files::PutBe32(lengthBytes, static_cast<uint32_t>(length));
  std::fseek(f.get(), lengthAt, SEEK_SET);
  return std::fwrite(lengthBytes.data(), 1, 4, f.get()) == 4;
}

bool Write(const fs::path& p, const std::vector<uint8_t>& bytes) {
  bad_files::WriteBytes(p, bytes);
  return fs::file_size(p) == bytes.size();
}

// A zlib stream of the bytes at zlib's highest level: 7.9 MB of one byte make about 7.7 KB, as in
// the pictures that once took gigabytes.
std::vector<uint8_t> Deflated(const std::vector<uint8_t>& raw) {
  uLongf length = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> out(length);
  compress2(out.data(), &length, raw.data(), static_cast<uLong>(raw.size()), 9);
  out.resize(length);
  return out;
}

// Chunks of one type and data, so many times.
struct Chunks {
  const char* type;
  std::vector<uint8_t> data;
  size_t count;
};

// A 32 x 32 picture with the chunks given after its header.
std::vector<uint8_t> SmallPictureWith(const std::vector<Chunks>& groups) {
  const std::vector<uint8_t> png = bad_files::BlackPng(32, 32, false);
  constexpr size_t kAfterHeader = 8 + 12 + 13;
  std::vector<uint8_t> out(png.begin(), png.begin() + kAfterHeader);
  for (const Chunks& g : groups) {
    for (size_t i = 0; i < g.count; ++i) bad_files::PutPngChunk(out, g.type, g.data);
  }
  out.insert(out.end(), png.begin() + kAfterHeader, png.end());
  return out;
}

// A text chunk's data: a keyword, then the header bytes of its kind, then the body.
std::vector<uint8_t> TextData(const std::vector<uint8_t>& head, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> data = {'k', 0};
  data.insert(data.end(), head.begin(), head.end());
  data.insert(data.end(), body.begin(), body.end());
  return data;
}

// Pictures within every cap that carry chunks which make no pixels: text that inflates to
// gigabytes in all, the most chunks the file cap allows, a suggested palette and a colour profile.
bool MakeChunkLadenPictures(const fs::path& data) {
  constexpr size_t kCap = 8u << 20;
  const std::vector<uint8_t> huge = Deflated(std::vector<uint8_t>(7900000, 'A'));
  const std::vector<uint8_t> medium = Deflated(std::vector<uint8_t>(60000, 'A'));
  bool ok = true;
  ok = ok && Write(data / "ztxt-200.png", SmallPictureWith({{"zTXt", TextData({0}, huge), 200}}));
  ok = ok && Write(data / "ztxt-2000.png", SmallPictureWith({{"zTXt", TextData({0}, medium), 2000}}));
  ok = ok && Write(data / "itxt-100.png", SmallPictureWith({{"iTXt", TextData({1, 0, 0, 0}, huge), 100}}));
  ok = ok && Write(data / "text-7mib.png", SmallPictureWith({{"tEXt", TextData({}, std::vector<uint8_t>(1u << 20, 'x')), 7}}));
  ok = ok && Write(data / "text-tiny.png", SmallPictureWith({{"tEXt", {'k', 0}, (kCap - 4096) / 14}}));
  ok = ok && Write(data / "splt-7mib.png", SmallPictureWith({{"sPLT", TextData({8}, std::vector<uint8_t>(6 * 1200000, 9)), 1}}));
  ok = ok && Write(data / "iccp-unknown.png",
                   SmallPictureWith({{"iCCP", TextData({0}, huge), 1}, {"vpAg", std::vector<uint8_t>(9, 1), 100000}}));
  return ok;
}


// The files of each kind that only a program can build: pictures, WAVs and packed files at and past
// their caps. scripts/load-bounds adds the rest with shell tools (FIFOs, sparse files, MP3s).
int Make(const fs::path& dir) {
  fs::create_directories(dir / "DATA");
  fs::create_directories(dir / "MUSIC");
  constexpr uint32_t kSide = render::kMostPictureSide;
  bool ok = true;
  // A valid 30000 x 30000 picture, and one whose header alone declares that size.
  if (!fs::exists(dir / "DATA/valid-30000.png")) ok = ok && WritePng(dir / "DATA/valid-30000.png", 30000, 30000, true, 0);
  ok = ok && Write(dir / "DATA/declared-30000.png", bad_files::PngDeclaring(30000, 30000));
  // The largest picture that loads, as hard to decode as its file cap allows: noise in its first
  // rows, about 7 MiB.
  ok = ok && WritePng(dir / "DATA/largest.png", kSide, kSide, true, kSide * 7 / 16);
  // Packed title music: an 8-bit mono WAV as big as unpacks, one byte more, and 2 GB.
  ok = ok && Write(dir / "MUSIC/packed-wav-at-cap.lzs",
                   PackedAsItIs(bad_files::SilentWav(kMostUnpackedBytes - 44, 1, 8, 44100)));
  ok = ok && Write(dir / "MUSIC/packed-past-cap.lzs", bad_files::PackedSilentWav(kMostUnpackedBytes - 43));
  if (!fs::exists(dir / "MUSIC/packed-2gb.lzs")) ok = ok && Write(dir / "MUSIC/packed-2gb.lzs", bad_files::PackedSilentWav(0x7fffff00u));
  ok = ok && MakeChunkLadenPictures(dir / "DATA");
  // Ten seconds of a tone, for the script to encode and repeat into an hour of MP3.
  std::vector<uint8_t> tone = bad_files::SilentWav(10 * 44100 * 4);
  for (size_t i = 44, n = 0; i + 4 <= tone.size(); i += 4, ++n) {
    const auto v = static_cast<int16_t>(8000 * std::sin(2 * 3.14159265358979 * 440.0 * static_cast<double>(n) / 44100));
    for (size_t c = 0; c < 4; c += 2) std::memcpy(&tone[i + c], &v, 2);
  }
  ok = ok && Write(dir / "MUSIC/tone-10s.wav", tone);
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "make") == 0) return Make(argv[2]);
  if (argc == 4 && std::strcmp(argv[1], "load") == 0) return Measure(argv[2], argv[3]);
  if (argc == 4 && std::strcmp(argv[1], "pack") == 0) {
    return Write(argv[3], PackedAsItIs(bad_files::ReadBytes(argv[2]))) ? 0 : 1;
  }
  if (argc == 5 && std::strcmp(argv[1], "frames") == 0) {
    return Write(argv[4], bad_files::Mp3FramesRepeated(bad_files::ReadBytes(argv[2]), std::strtod(argv[3], nullptr))) ? 0 : 1;
  }
  if (argc == 4 && std::strcmp(argv[1], "wav") == 0) {
    const auto seconds = static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10));
    return Write(argv[3], bad_files::SilentWav(seconds * 22050, 1, 8, 22050)) ? 0 : 1;
  }
  std::fputs("usage: morutemorute2-load-bounds make DIR | pack IN OUT | frames IN COPIES OUT | wav SECONDS OUT | "
             "load picture|sound|packed PATH\n",
             stderr);
  return 2;
}
