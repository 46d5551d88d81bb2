// Greedy LZ77 packer: at each position the longest usable match within the window, taken when it
// is cheaper than writing its bytes as literals.
#include "lzs/lzs_pack.h"

namespace lzs {

namespace {

void PutLe32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int k = 0; k < 4; ++k) out[at + k] = static_cast<uint8_t>(v >> (8 * k));
}

}  // namespace

int ChooseMarker(const uint8_t* data, size_t size) {
  size_t counts[256] = {};
  for (size_t i = 0; i < size; ++i) ++counts[data[i]];
  int best = 0;
  for (int b = 1; b < 256; ++b)
    if (counts[b] < counts[best]) best = b;
  return best;
}

std::vector<uint8_t> Pack(const uint8_t* data, size_t size, int marker) {
  const uint8_t m = static_cast<uint8_t>(marker);
  std::vector<uint8_t> out(12, 0);
  auto literalCost = [&](size_t from, size_t n) {
    size_t cost = 0;
    for (size_t k = 0; k < n; ++k) cost += data[from + k] == m ? 2 : 1;
    return cost;
  };
  size_t i = 0;
  while (i < size) {
    // Longest match: the copy must lie wholly in output that already exists, so its length is
    // also bounded by its distance.
    size_t bestLen = 0, bestDist = 0;
    const size_t maxDist = i < kMaxDistance ? i : kMaxDistance;
    for (size_t d = 1; d <= maxDist; ++d) {
      size_t limit = d < kMaxLength ? d : kMaxLength;
      if (limit > size - i) limit = size - i;
      if (limit <= bestLen) continue;
      size_t n = 0;
      while (n < limit && data[i + n - d] == data[i + n]) ++n;
      if (n > bestLen) bestLen = n, bestDist = d;
    }
    if (bestLen > 0 && literalCost(i, bestLen) > 3) {
      out.push_back(m);
      out.push_back(static_cast<uint8_t>(bestDist < m ? bestDist : bestDist + 1));
      out.push_back(static_cast<uint8_t>(bestLen));
      i += bestLen;
    } else {
      out.push_back(data[i]);
      if (data[i] == m) out.push_back(m);
      ++i;
    }
  }
  PutLe32(out, 0, static_cast<uint32_t>(size));
  PutLe32(out, 4, static_cast<uint32_t>(out.size()));
  PutLe32(out, 8, m);
  return out;
}

std::vector<uint8_t> Pack(const uint8_t* data, size_t size) { return Pack(data, size, ChooseMarker(data, size)); }

}  // namespace lzs
