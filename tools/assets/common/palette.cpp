// Reader of the shared palette file.
#include "common/palette.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "common/text_lines.h"

namespace assets {

// Comments are already cut off by ForEachLine; fields after the blue value are ignored, and a
// repeated key or name replaces the earlier colour.
bool Palette::Load(const std::string& path) {
  return ForEachLine(path, [&](const std::string& line, int lineNo) {
    // ';' starts a comment ('#' is a key: the navy outline).
    if (line.empty()) return true;
    std::istringstream fields(line);
    std::string key, name;
    int r = -1, g = -1, b = -1;
    if (!(fields >> key >> name >> r >> g >> b) || key.size() != 1 || r < 0 || r > 255 || g < 0 || g > 255 ||
        b < 0 || b > 255) {
      std::fprintf(stderr, "%s:%d: expected 'key name r g b'\n", path.c_str(), lineNo);
      return false;
    }
    const Rgb c = MakeRgb(r, g, b);
    // Only the '.' entry may be pure black, since black means transparent.
    if (c == kClear && key != ".") {
      std::fprintf(stderr, "%s:%d: pure black is reserved for transparency\n", path.c_str(), lineNo);
      return false;
    }
    byKey_[key[0]] = c;
    byName_[name] = c;
    return true;
  });
}

Rgb Palette::ByKey(char key) const {
  auto it = byKey_.find(key);
  if (it == byKey_.end()) {
    std::fprintf(stderr, "unknown palette key '%c'\n", key);
    // Ends the whole process with status 1 rather than returning a colour.
    std::exit(1);
  }
  return it->second;
}

Rgb Palette::operator()(const std::string& name) const {
  auto it = byName_.find(name);
  if (it == byName_.end()) {
    std::fprintf(stderr, "unknown palette colour '%s'\n", name.c_str());
    std::exit(1);
  }
  return it->second;
}

}  // namespace assets
