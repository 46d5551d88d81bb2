// The shared named palette (assets/palette.txt): one key character and one name per colour.
#pragma once

#include <map>
#include <string>

#include "common/image.h"

namespace assets {

class Palette {
 public:
  // Reads the palette file; on a malformed line prints why and gives false.
  bool Load(const std::string& path);
  bool HasKey(char key) const { return byKey_.count(key) != 0; }
  Rgb ByKey(char key) const;
  // Aborts the build on an unknown name: a typo must not silently become black.
  Rgb operator()(const std::string& name) const;

 private:
  std::map<char, Rgb> byKey_;
  std::map<std::string, Rgb> byName_;
};

}  // namespace assets
