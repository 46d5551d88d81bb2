// Picture builder: reads the palette and sprite grids under assets/, draws the large pictures,
// checks them against the picture list (assets/pictures.txt), writes every PNG the game loads into
// DATA/, a contact sheet of them all for review, and the game's desktop icon (the ship at twice its
// size, see-through around it).
//   mm2_pictures ASSETS_DIR UNIFONT_HEX OUT_DATA_DIR CONTACT_SHEET_PNG ICON_PNG
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "common/draw.h"
#include "common/palette.h"
#include "common/picture_list.h"
#include "pictures/big_pictures.h"
#include "pictures/sprites.h"

namespace fs = std::filesystem;
using namespace assets;

namespace {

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
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s ASSETS_DIR UNIFONT_HEX OUT_DATA_DIR CONTACT_SHEET_PNG ICON_PNG\n", argv[0]);
    return 2;
  }
  const fs::path assetsDir = argv[1], outDir = argv[3];
  Palette pal;
  if (!pal.Load((assetsDir / "palette.txt").string())) return 1;
  Font font;
  if (!font.Load(argv[2])) return 1;
  std::vector<PictureRow> wanted;
  if (!ReadPictureList((assetsDir / "pictures.txt").string(), &wanted)) return 1;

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
  // Exactly the pictures of the list, each within its size range.
  int failures = 0;
  for (const PictureRow& w : wanted) {
    auto it = std::find_if(all.begin(), all.end(), [&](const NamedImage& n) { return n.name == w.name; });
    if (it == all.end()) {
      std::fprintf(stderr, "picture %s is missing\n", w.name.c_str());
      ++failures;
    } else if (it->image.width < w.minWidth || it->image.width > w.maxWidth || it->image.height < w.minHeight ||
               it->image.height > w.maxHeight) {
      std::fprintf(stderr, "picture %s is %dx%d, wanted %d..%d x %d..%d\n", w.name.c_str(), it->image.width,
                   it->image.height, w.minWidth, w.maxWidth, w.minHeight, w.maxHeight);
      ++failures;
    }
  }
  for (const auto& item : all) {
    if (std::none_of(wanted.begin(), wanted.end(), [&](const PictureRow& w) { return w.name == item.name; })) {
      std::fprintf(stderr, "picture %s is not in the picture list\n", item.name.c_str());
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
  {
    const Image& ship = std::find_if(all.begin(), all.end(), [](const NamedImage& i) { return i.name == "jiki"; })->image;
    Image icon(ship.width * 2, ship.height * 2);
    for (int y = 0; y < icon.height; ++y)
      for (int x = 0; x < icon.width; ++x) icon.Set(x, y, ship.At(x / 2, y / 2));
    if (!WriteSeeThroughPng(argv[5], icon)) return 1;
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
