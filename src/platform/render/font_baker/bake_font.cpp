// Build-time tool: bakes the glyphs the game's text needs from a GNU Unifont .hex file into C++
// tables, so the game reads no font file at run time.
// Usage: bake_font <unifont.hex> <output.cpp>
// Baked: printable ASCII, half-width katakana and every character of the Shift-JIS (code page 932)
// repertoire, plus the JIS spellings of the few characters that code page 932 maps differently.
#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

struct Glyph {
  int width;               // 8 or 16
  uint16_t rows[16];       // bit 15 is the leftmost pixel
};

bool ParseHexLine(const std::string& line, uint32_t& code, Glyph& glyph) {
  size_t colon = line.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  code = static_cast<uint32_t>(std::stoul(line.substr(0, colon), nullptr, 16));
  std::string bits = line.substr(colon + 1);
  while (!bits.empty() && (bits.back() == '\r' || bits.back() == '\n' || bits.back() == ' ')) bits.pop_back();
  if (bits.size() != 32 && bits.size() != 64) return false;
  glyph.width = bits.size() == 32 ? 8 : 16;
  int digitsPerRow = glyph.width / 4;
  for (int r = 0; r < 16; ++r) {
    uint32_t v = static_cast<uint32_t>(std::stoul(bits.substr(r * digitsPerRow, digitsPerRow), nullptr, 16));
    glyph.rows[r] = static_cast<uint16_t>(glyph.width == 8 ? v << 8 : v);
  }
  return true;
}

// Every code point that a code page 932 string can hold, found by converting each byte sequence.
bool Cp932Repertoire(std::set<uint32_t>& out) {
  iconv_t cd = iconv_open("UTF-32LE", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  auto convert = [&](const unsigned char* bytes, size_t n) {
    char in[2];
    std::memcpy(in, bytes, n);
    char* inPtr = in;
    size_t inLeft = n;
    uint32_t utf32[4] = {};
    char* outPtr = reinterpret_cast<char*>(utf32);
    size_t outLeft = sizeof(utf32);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    if (r == static_cast<size_t>(-1) || inLeft != 0) return;
    size_t count = (sizeof(utf32) - outLeft) / 4;
    if (count == 1 && utf32[0] >= 0x20 && utf32[0] <= 0xFFFF) out.insert(utf32[0]);
  };
  for (int b = 0x20; b <= 0xDF; ++b) {
    unsigned char s[1] = {static_cast<unsigned char>(b)};
    convert(s, 1);
  }
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (lead >= 0xA0 && lead <= 0xDF) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      unsigned char d[2] = {static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)};
      convert(d, 2);
    }
  }
  iconv_close(cd);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: bake_font <unifont.hex> <output.cpp>\n");
    return 2;
  }
  std::set<uint32_t> wanted;
  for (uint32_t c = 0x20; c <= 0x7E; ++c) wanted.insert(c);
  for (uint32_t c = 0xFF61; c <= 0xFF9F; ++c) wanted.insert(c);
  // Code page 932 and JIS X 0208 disagree on these; sources typed on other systems use the JIS ones.
  for (uint32_t c : {0x301Cu, 0x2016u, 0x2212u, 0x00A2u, 0x00A3u, 0x00ACu, 0x2014u, 0x2015u, 0x00A5u, 0x203Eu}) {
    wanted.insert(c);
  }
  size_t before = wanted.size();
  if (!Cp932Repertoire(wanted) || wanted.size() - before < 7000) {
    std::fprintf(stderr, "bake_font: no usable CP932 converter (iconv)\n");
    return 1;
  }

  std::ifstream hex(argv[1]);
  if (!hex) {
    std::fprintf(stderr, "bake_font: cannot read %s\n", argv[1]);
    return 1;
  }
  std::map<uint32_t, Glyph> glyphs;
  std::string line;
  while (std::getline(hex, line)) {
    uint32_t code;
    Glyph g;
    if (ParseHexLine(line, code, g) && wanted.count(code)) glyphs[code] = g;
  }
  if (glyphs.size() < 7000) {
    std::fprintf(stderr, "bake_font: only %zu glyphs found in %s\n", glyphs.size(), argv[1]);
    return 1;
  }

  std::string tmp = std::string(argv[2]) + ".tmp";
  std::FILE* f = std::fopen(tmp.c_str(), "w");
  if (!f) return 1;
  std::fprintf(f, "// Generated at build time by bake_font from %s (GNU Unifont). Do not edit.\n", argv[1]);
  std::fprintf(f, "#include <cstdint>\n\nnamespace render::font {\n\n");
  std::fprintf(f, "extern const int kGlyphCount = %zu;\n\n", glyphs.size());
  std::fprintf(f, "extern const uint16_t kGlyphCodes[] = {");
  size_t i = 0;
  for (const auto& [code, g] : glyphs) std::fprintf(f, "%s0x%04X,", (i++ % 12) ? "" : "\n", code);
  std::fprintf(f, "\n};\n\nextern const uint8_t kGlyphWidths[] = {");
  i = 0;
  for (const auto& [code, g] : glyphs) std::fprintf(f, "%s%d,", (i++ % 32) ? "" : "\n", g.width);
  std::fprintf(f, "\n};\n\n// 16 rows per glyph; bit 15 is the leftmost pixel.\nextern const uint16_t kGlyphRows[] = {\n");
  for (const auto& [code, g] : glyphs) {
    for (int r = 0; r < 16; ++r) std::fprintf(f, "0x%04X,", g.rows[r]);
    std::fprintf(f, "\n");
  }
  std::fprintf(f, "};\n\n}  // namespace render::font\n");
  if (std::fclose(f) != 0) return 1;
  if (std::rename(tmp.c_str(), argv[2]) != 0) return 1;
  return 0;
}
