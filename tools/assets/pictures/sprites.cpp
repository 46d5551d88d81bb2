// Reader of the sprite grid files.
#include "pictures/sprites.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "common/draw.h"

namespace assets {

namespace {

// The sprite being read; rows hold the grid at 1/scale size and stay after "end", so a later
// variant line can render the same grid again.
struct Sheet {
  std::string name;
  int width = 0, height = 0, scale = 1;
  bool outline = true;
  std::vector<std::string> rows;
};

Image Render(const Sheet& sheet, const Palette& palette, const std::map<char, char>& swap) {
  Image img(sheet.width, sheet.height);
  for (int y = 0; y < sheet.height; ++y)
    for (int x = 0; x < sheet.width; ++x) {
      // Integer division spreads each grid cell over a scale-by-scale block: with scale 2, output
      // pixel (5,3) reads row 1, column 2.
      char key = sheet.rows[y / sheet.scale][x / sheet.scale];
      auto it = swap.find(key);
      // Each key is exchanged at most once, so a swap of a=b plus b=a exchanges the two colours
      // instead of chaining.
      if (it != swap.end()) key = it->second;
      img.Set(x, y, palette.ByKey(key));
    }
  // The outline is added after scaling, which keeps it one output pixel wide.
  if (sheet.outline) Outline(img, palette("navy"));
  return img;
}

}  // namespace

bool ReadSpriteFile(const std::string& path, const Palette& palette, std::vector<NamedImage>* out) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    return false;
  }
  Sheet sheet;
  bool inGrid = false;
  std::string line;
  int lineNo = 0;
  auto fail = [&](const char* why) {
    std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), lineNo, why);
    return false;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    if (inGrid) {
      // Any line starting with "end" closes the grid.
      if (line.rfind("end", 0) == 0) {
        inGrid = false;
        // The row count is checked only at the end: height 32 with scale 2 needs exactly 16 rows.
        if (static_cast<int>(sheet.rows.size()) * sheet.scale != sheet.height) return fail("wrong number of grid rows");
        out->push_back({sheet.name, Render(sheet, palette, {})});
        continue;
      }
      // Only the text before the first space is the row, so anything after a space is ignored.
      const std::string row = line.substr(0, line.find(' '));
      if (static_cast<int>(row.size()) * sheet.scale != sheet.width) return fail("grid row of the wrong width");
      for (char k : row)
        if (!palette.HasKey(k)) return fail("unknown palette key in grid");
      sheet.rows.push_back(row);
      continue;
    }
    if (line.empty() || line[0] == ';') continue;
    std::istringstream words(line);
    std::string word;
    words >> word;
    if (word == "sprite") {
      // Reset so that the scale and nooutline settings of the previous sprite do not carry over.
      sheet = Sheet{};
      if (!(words >> sheet.name >> sheet.width >> sheet.height)) return fail("expected 'sprite NAME W H'");
      while (words >> word) {
        if (word == "scale") {
          if (!(words >> sheet.scale) || sheet.scale < 1) return fail("bad scale");
        } else if (word == "nooutline") {
          sheet.outline = false;
        } else if (word[0] == ';') {
          break;
        } else {
          return fail("unknown sprite option");
        }
      }
      // For example, width 30 with scale 4 is refused, since 30 rows or columns cannot be split
      // into whole cells.
      if (sheet.width % sheet.scale || sheet.height % sheet.scale) return fail("size not a multiple of the scale");
    } else if (word == "grid") {
      if (sheet.name.empty()) return fail("grid before sprite");
      sheet.rows.clear();
      inGrid = true;
    } else if (word == "variant") {
      std::string name;
      // The variant uses the most recently read grid, with the sprite's scale and outline setting.
      if (!(words >> name) || sheet.rows.empty()) return fail("variant needs a name and a grid above it");
      std::map<char, char> swap;
      while (words >> word) {
        if (word[0] == ';') break;
        if (word.size() != 3 || word[1] != '=' || !palette.HasKey(word[0]) || !palette.HasKey(word[2]))
          return fail("expected KEY=KEY");
        swap[word[0]] = word[2];
      }
      out->push_back({name, Render(sheet, palette, swap)});
    } else {
      return fail("unknown line");
    }
  }
  if (inGrid) return fail("grid without end");
  return true;
}

}  // namespace assets
