// The compressed music file: the unpacker's worked examples and its handling of broken files.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "audio/lzs.h"
#include "support/game_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Lays out the 12-byte header as three little-endian 32-bit words (unpacked size, packed size,
// marker), then the stream; the packed size is given by the caller and counts the header, so a
// 9-byte stream gives 21.
Bytes File(uint32_t unpacked, uint32_t packed, uint32_t marker, const Bytes& stream) {
  Bytes f;
  for (uint32_t v : {unpacked, packed, marker}) {
    for (int i = 0; i < 4; ++i) f.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  f.insert(f.end(), stream.begin(), stream.end());
  return f;
}

// The output is sized from the header's unpacked size and returned whatever the unpacker reports,
// so a refused file still yields a buffer of the claimed length.
Bytes Unpack(const Bytes& file, long long* result) {
  const LzsHeader h = ReadLzsHeader(file.data());
  Bytes out(h.unpackedSize);
  *result = UnpackCompressedData(file.data(), file.size(), out.data(), out.size());
  return out;
}

// A, B, C go out as literals; FF 03 03 copies 3 bytes from 3 back (ABC again); FF FF is the
// escaped marker, one 0xFF byte; then D, for 8 bytes in all.
TEST(Unpacker, WorkedExampleWithMarkerFF) {
  const Bytes file = File(8, 21, 0xFF, {0x41, 0x42, 0x43, 0xFF, 0x03, 0x03, 0xFF, 0xFF, 0x44});
  long long result = 0;
  const Bytes out = Unpack(file, &result);
  EXPECT_EQ(result, 8);
  EXPECT_EQ(out, (Bytes{0x41, 0x42, 0x43, 0x41, 0x42, 0x43, 0xFF, 0x44}));
}

// Eighteen literals a..r, then marker 0x10 with stored distance 0x12: above the marker it means
// 17, so output 18 copies from index 1 for length 2, giving b and c.
TEST(Unpacker, WorkedExampleDistanceAboveMarkerIsStoredOneHigher) {
  Bytes stream;
  for (uint8_t b = 0x61; b <= 0x72; ++b) stream.push_back(b);
  stream.insert(stream.end(), {0x10, 0x12, 0x02});
  const Bytes file = File(20, static_cast<uint32_t>(12 + stream.size()), 0x10, stream);
  long long result = 0;
  const Bytes out = Unpack(file, &result);
  ASSERT_EQ(result, 20);
  EXPECT_EQ(out[18], 0x62);
  EXPECT_EQ(out[19], 0x63);
}

TEST(Unpacker, WellFormedEdgeCases) {
  struct Case {
    const char* what;
    Bytes file;
    Bytes expected;
  };
  const Case cases[] = {
      {"literals only", File(3, 15, 0x00, {1, 2, 3}), {1, 2, 3}},
      {"escaped marker", File(2, 15, 0x07, {0x07, 0x07, 9}), {7, 9}},
      {"distance M+1 means M", File(5, 18, 0x02, {5, 6, 7, 0x02, 0x03, 2}), {5, 6, 7, 6, 7}},
      {"distance M-1 means M-1", File(4, 17, 0x03, {5, 6, 0x03, 0x02, 2}), {5, 6, 5, 6}},
      {"length 0 outputs nothing", File(2, 17, 0x03, {5, 0x03, 0x01, 0x00, 6}), {5, 6}},
      {"marker above 255 matches no byte", File(2, 14, 0x1FF, {0xFF, 0xFF}), {0xFF, 0xFF}},
      {"bytes after the packed size are ignored", File(1, 13, 0x09, {4, 0x09, 0x09, 0x09}), {4}},
      {"empty stream", File(0, 12, 0x09, {}), {}},
  };
  for (const Case& c : cases) {
    long long result = -2;
    const Bytes out = Unpack(c.file, &result);
    EXPECT_EQ(result, static_cast<long long>(c.expected.size())) << c.what;
    EXPECT_EQ(out, c.expected) << c.what;
  }
}

// Each file must return -1. The "distance shorter than length" case would copy 4 bytes from 1
// back, overlapping its own output, which the format forbids.
TEST(Unpacker, MalformedFilesAreRefusedWithoutStrayAccess) {
  struct Case {
    const char* what;
    Bytes file;
  };
  const Case cases[] = {
      {"packed size beyond the file", File(3, 40, 0x00, {1, 2, 3})},
      {"reference before the start", File(3, 15, 0x05, {0x05, 0x02, 0x01})},
      {"distance shorter than length", File(6, 17, 0x05, {1, 2, 0x05, 0x01, 0x04})},
      {"output past the unpacked size", File(2, 15, 0x05, {1, 2, 3})},
      {"reference past the unpacked size", File(3, 17, 0x05, {1, 2, 0x05, 0x02, 0x02})},
      {"marker cut off", File(2, 14, 0x05, {1, 0x05})},
      {"reference cut off", File(2, 15, 0x05, {1, 0x05, 0x01})},
      {"fewer bytes than the unpacked size", File(9, 14, 0x05, {1, 2})},
      {"zero distance", File(3, 16, 0x05, {1, 0x05, 0x00, 0x01})},
  };
  for (const Case& c : cases) {
    long long result = 0;
    Unpack(c.file, &result);
    EXPECT_EQ(result, -1) << c.what;
  }
  // Three bytes cannot hold the 12-byte header, so the unpacker is called directly; Unpack would
  // read the header first.
  uint8_t out[4];
  const Bytes tiny = {1, 2, 3};
  EXPECT_EQ(UnpackCompressedData(tiny.data(), tiny.size(), out, 4), -1) << "header shorter than 12 bytes";
}

class CompressedSoundTest : public GameTest {
 protected:
  // Rewinding lets the loader read from the first byte; the C library removes a tmpfile once it is
  // closed or the program exits normally.
  std::FILE* StreamOf(const Bytes& bytes) {
    std::FILE* f = std::tmpfile();
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);  // no null pointer for an empty file
    std::rewind(f);
    return f;
  }
};

// The last file unpacks cleanly to four bytes of text, so it is refused only because it is no
// sound, not for its packing.
TEST_F(CompressedSoundTest, BrokenFilesGiveSilence) {
  const Bytes cases[] = {
      {},                                            // empty file
      {1, 2, 3, 4, 5},                               // header cut off
      File(0xFFFFFFF0u, 15, 0x00, {1, 2, 3}),        // absurd unpacked size
      File(3, 15, 0x05, {0x05, 0x02, 0x01}),         // reference before the start
      File(4, 16, 0x00, {'j', 'u', 'n', 'k'}),       // unpacks, but is no sound
  };
  // Capturing stdout checks that refusing a broken file prints nothing.
  testing::internal::CaptureStdout();
  for (const Bytes& c : cases) EXPECT_EQ(LoadCompressedSound(StreamOf(c)), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(LoadCompressedSound(nullptr), -1);
}

}  // namespace
