// Picture builder: reads the palette and sprite grids under assets/, draws the large pictures,
// writes every PNG the game loads into DATA/ and a contact sheet of them all for review.
//   mm2_pictures ASSETS_DIR UNIFONT_HEX OUT_DATA_DIR CONTACT_SHEET_PNG
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "common/draw.h"
#include "common/palette.h"
#include "pictures/big_pictures.h"
#include "pictures/sprites.h"

namespace fs = std::filesystem;
using namespace assets;

namespace {

// Every picture the game loads, with the size its drawing positions and hit boxes call for
// (0 = free within reason, checked by the tests instead).
struct Expected {
  const char* name;
  int width, height;
};
constexpr Expected kExpected[] = {
    {"jiki", 32, 32},        {"baku", 32, 32},        {"teki00-1", 32, 32},     {"teki04", 32, 32},
    {"iwa03", 32, 32},       {"suraimu01", 32, 32},   {"teki01-1", 64, 64},     {"teki01-2", 64, 64},
    {"teki03-1", 64, 64},    {"teki03-2", 64, 64},    {"iwa02", 64, 64},        {"teki02-01-01", 64, 64},
    {"teki02-02-01", 64, 64}, {"teki02-02-02", 64, 64}, {"kin01", 64, 64},     {"kin02", 64, 64},
    {"iwa01", 128, 128},     {"teki05", 128, 128},    {"bosu02", 128, 128},     {"bosu05", 128, 128},
    {"g", 128, 128},         {"ya", 8, 32},           {"hi", 8, 32},            {"btama01", 16, 16},
    {"btama02", 16, 16},     {"btama03", 16, 16},     {"btama04", 16, 16},      {"btama05", 16, 16},
    {"ctama01", 16, 16},     {"ctama02", 16, 16},     {"ctama03", 16, 16},      {"ctama04", 16, 16},
    {"ctama05", 16, 16},     {"tama1", 16, 0},        {"tamap", 48, 0},         {"tama2", 0, 0},
    {"tama3", 0, 0},         {"end", 0, 0},           {"hosi1", 0, 0},          {"hosi2", 0, 0},
    {"hosi3", 0, 0},         {"clear", 0, 0},         {"taitle", 385, 450},     {"utiu", 385, 450},
    {"roketto", 385, 450},   {"waku3", 385, 144},     {"kiti", 0, 0},           {"ko", 0, 0},
};

Image ContactSheet(const std::vector<NamedImage>& all, const Font& font, int zoom) {
  constexpr int kWidth = 1600, kPad = 12;
  // Transparent pixels show as a dark checkerboard so black-keyed shapes can be judged.
  auto layout = [&](Image* sheet) {
    int x = kPad, y = kPad, rowHeight = 0;
    for (const auto& item : all) {
      const int cellW = std::max(item.image.width * zoom, font.Width(item.name));
      if (x + cellW + kPad > kWidth) {
        x = kPad;
        y += rowHeight + kPad;
        rowHeight = 0;
      }
      if (sheet != nullptr) {
        for (int j = 0; j < item.image.height * zoom; ++j)
          for (int i = 0; i < item.image.width * zoom; ++i) {
            const Rgb c = item.image.At(i / zoom, j / zoom);
            sheet->Set(x + i, y + j, c != kClear ? c : (((i >> 3) + (j >> 3)) & 1) ? MakeRgb(58, 58, 64) : MakeRgb(40, 40, 46));
          }
        font.Draw(*sheet, x, y + item.image.height * zoom + 2, item.name, MakeRgb(230, 230, 230));
      }
      rowHeight = std::max(rowHeight, item.image.height * zoom + 20);
      x += cellW + kPad;
    }
    return y + rowHeight + kPad;
  };
  Image sheet(kWidth, layout(nullptr), MakeRgb(24, 24, 28));
  layout(&sheet);
  return sheet;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s ASSETS_DIR UNIFONT_HEX OUT_DATA_DIR CONTACT_SHEET_PNG\n", argv[0]);
    return 2;
  }
  const fs::path assetsDir = argv[1], outDir = argv[3];
  Palette pal;
  if (!pal.Load((assetsDir / "palette.txt").string())) return 1;
  Font font;
  if (!font.Load(argv[2])) return 1;

  std::vector<std::string> spriteFiles;
  for (const auto& entry : fs::directory_iterator(assetsDir / "sprites"))
    if (entry.path().extension() == ".txt") spriteFiles.push_back(entry.path().string());
  std::sort(spriteFiles.begin(), spriteFiles.end());  // directory order is not stable

  std::vector<NamedImage> all;
  for (const auto& f : spriteFiles)
    if (!ReadSpriteFile(f, pal, &all)) return 1;
  DrawBigPictures(pal, font, all, &all);

  std::set<std::string> names;
  for (const auto& item : all)
    if (!names.insert(item.name).second) {
      std::fprintf(stderr, "picture %s is made twice\n", item.name.c_str());
      return 1;
    }
  int failures = 0;
  for (const auto& e : kExpected) {
    auto it = std::find_if(all.begin(), all.end(), [&](const NamedImage& n) { return n.name == e.name; });
    if (it == all.end()) {
      std::fprintf(stderr, "picture %s is missing\n", e.name);
      ++failures;
    } else if ((e.width && it->image.width != e.width) || (e.height && it->image.height != e.height)) {
      std::fprintf(stderr, "picture %s is %dx%d, wanted %dx%d\n", e.name, it->image.width, it->image.height,
                   e.width, e.height);
      ++failures;
    }
  }
  if (failures) return 1;

  fs::create_directories(outDir);
  for (const auto& item : all)
    if (!WritePng((outDir / (item.name + ".png")).string(), item.image)) {
      std::fprintf(stderr, "cannot write %s\n", item.name.c_str());
      return 1;
    }
  std::sort(all.begin(), all.end(), [](const NamedImage& a, const NamedImage& b) {
    return a.image.height != b.image.height ? a.image.height < b.image.height : a.name < b.name;
  });
  if (!WritePng(argv[4], ContactSheet(all, font, 1))) return 1;
  // Two story pages composed the way the dialogue scene layers them (background, cockpit, the
  // speaker, the text box), beside each other, so the layering can be judged without the game.
  {
    auto get = [&](const char* n) -> const Image& {
      return std::find_if(all.begin(), all.end(), [&](const NamedImage& i) { return i.name == n; })->image;
    };
    Image pages(385 * 2 + 8, 450, MakeRgb(24, 24, 28));
    for (int k = 0; k < 2; ++k) {
      Image page(385, 450);
      Blit(page, get("utiu"), 0, 0);
      Blit(page, get("roketto"), 0, 0);
      if (k == 0) Blit(page, get("kiti"), 0, 136);
      else Blit(page, get("ko"), 211, 161);
      Blit(page, get("waku3"), 0, 306);
      font.Draw(page, 17, 338, k == 0 ? "The captain speaks." : "The pilot speaks.", MakeRgb(255, 255, 255));
      Blit(pages, page, k * (385 + 8), 0);
    }
    std::string previews = argv[4];
    previews.insert(previews.size() - 4, "-story");
    if (!WritePng(previews, pages)) return 1;
  }
  // A second sheet shows the sprites three times enlarged, pixel for pixel.
  std::vector<NamedImage> sprites;
  for (const auto& item : all)
    if (item.image.width <= 128 && item.image.height <= 128) sprites.push_back(item);
  std::string zoomed = argv[4];
  zoomed.insert(zoomed.size() - 4, "-x3");
  if (!WritePng(zoomed, ContactSheet(sprites, font, 3))) return 1;
  return 0;
}
