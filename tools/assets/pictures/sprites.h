// Sprite grids: pictures written as rows of palette keys in assets/sprites/*.txt.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/image.h"
#include "common/palette.h"

namespace assets {

struct NamedImage {
  std::string name;  // file name without ".png"
  Image image;
};

// Reads one sprite file. The format, line by line (';' starts a comment):
//   sprite NAME WIDTH HEIGHT [scale N] [nooutline]
//   grid                     then HEIGHT/N rows of WIDTH/N palette keys
//   end
//   variant NAME KEY=KEY ... the grid above again with keys exchanged (recoloured copies)
// Unless nooutline is given the navy outline is added around the drawn shape afterwards, one
// output pixel wide whatever the scale. Gives false and prints the place on a malformed file.
bool ReadSpriteFile(const std::string& path, const Palette& palette, std::vector<NamedImage>* out);

}  // namespace assets
