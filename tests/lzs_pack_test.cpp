// The build's packer against the game's unpacker: every kind of input comes back byte for byte,
// and the packed stream keeps the file's rules (references within 254 bytes, never overlapping).
#include <gtest/gtest.h>

#ifdef MM2_HAVE_ASSETS

#include <cstdint>
#include <string>
#include <vector>

#include "audio/lzs.h"
#include "lzs/lzs_pack.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Noise(size_t n, uint32_t seed) {
  Bytes b(n);
  for (auto& v : b) {
    seed = seed * 1103515245u + 12345u;
    v = static_cast<uint8_t>(seed >> 16);
  }
  return b;
}

Bytes RoundTrip(const Bytes& packed, long long* result) {
  const LzsHeader h = ReadLzsHeader(packed.data());
  Bytes out(h.unpackedSize);
  *result = UnpackCompressedData(packed.data(), packed.size(), out.data(), out.size());
  return out;
}

struct Case {
  std::string name;
  Bytes data;
  int marker;  // -1: the packer chooses
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  cases.push_back({"empty", {}, -1});
  cases.push_back({"one byte", {0x42}, -1});
  Bytes distinct(256);
  for (int i = 0; i < 256; ++i) distinct[i] = static_cast<uint8_t>((i * 97) & 255);
  cases.push_back({"all literals, every byte value once", distinct, -1});
  cases.push_back({"noise", Noise(5000, 7), -1});
  cases.push_back({"one long run", Bytes(3000, 0), -1});
  Bytes runs;
  for (int i = 0; i < 40; ++i) runs.insert(runs.end(), static_cast<size_t>(1 + i * 13), static_cast<uint8_t>(i * 7));
  cases.push_back({"runs of every length", runs, -1});
  cases.push_back({"full of the marker byte", Bytes(1000, 0xAB), 0xAB});
  Bytes markers = Noise(2000, 3);
  for (size_t i = 0; i < markers.size(); i += 3) markers[i] = 0x00;
  cases.push_back({"marker 0 every third byte", markers, 0x00});
  const Bytes block = Noise(300, 11);
  Bytes far;
  for (int k = 0; k < 4; ++k) far.insert(far.end(), block.begin(), block.end());
  cases.push_back({"repeats 300 bytes apart (beyond the window)", far, -1});
  Bytes edge = Noise(600, 5);
  edge.insert(edge.end(), edge.end() - 254, edge.end());   // a repeat at the longest distance
  edge.insert(edge.end(), edge.end() - 255, edge.end());   // and one just past it
  cases.push_back({"repeats at distance 254 and 255", edge, -1});
  Bytes text;
  const std::string phrase = "もるてもるて２ RIFF WAVE data ";
  for (int k = 0; k < 50; ++k) text.insert(text.end(), phrase.begin(), phrase.end());
  cases.push_back({"repeated phrase", text, -1});
  return cases;
}

TEST(LzsPacker, RoundTripsThroughTheGamesUnpacker) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const Bytes packed = c.marker < 0 ? lzs::Pack(c.data.data(), c.data.size())
                                      : lzs::Pack(c.data.data(), c.data.size(), c.marker);
    ASSERT_GE(packed.size(), kLzsHeaderSize);
    const LzsHeader h = ReadLzsHeader(packed.data());
    EXPECT_EQ(h.unpackedSize, c.data.size());
    EXPECT_EQ(h.packedSize, packed.size());
    EXPECT_LE(h.marker, 255u);
    long long result = -2;
    const Bytes out = RoundTrip(packed, &result);
    EXPECT_EQ(result, static_cast<long long>(c.data.size()));
    EXPECT_EQ(out, c.data);
  }
}

TEST(LzsPacker, EveryMarkerValueRoundTrips) {
  // The distance byte is stored one higher at and above the marker, so each marker shifts where
  // that happens; 0 and 255 are the ends of the rule.
  Bytes data = Noise(1500, 21);
  for (size_t i = 700; i < 1500; ++i) data[i] = data[i - 1 - (i % 250)];
  for (int m = 0; m < 256; ++m) {
    SCOPED_TRACE(m);
    const Bytes packed = lzs::Pack(data.data(), data.size(), m);
    long long result = -2;
    ASSERT_EQ(RoundTrip(packed, &result), data);
    EXPECT_EQ(result, static_cast<long long>(data.size()));
  }
}

TEST(LzsPacker, RunsAndRepeatsShrinkAndNoiseBarelyGrows) {
  const Bytes run(3000, 0);
  EXPECT_LT(lzs::Pack(run.data(), run.size()).size(), run.size() / 30);
  const Bytes noise = Noise(5000, 9);
  // The packer picks the rarest byte as marker, so literals cost little more than themselves.
  EXPECT_LE(lzs::Pack(noise.data(), noise.size()).size(), noise.size() + noise.size() / 100 + kLzsHeaderSize);
}

TEST(LzsPacker, ChoosesTheRarestByteAsMarker) {
  Bytes data(512);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i);
  data[0x37] = 0x38;  // 0x37 no longer occurs
  EXPECT_EQ(lzs::ChooseMarker(data.data(), data.size()), 0x37);
  const Bytes all(10, 0xFF);
  EXPECT_EQ(lzs::ChooseMarker(all.data(), all.size()), 0);
}

}  // namespace

#endif  // MM2_HAVE_ASSETS
