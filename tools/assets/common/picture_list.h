// The list of every picture the game loads (assets/pictures.txt), with the size range of each.
#pragma once

#include <string>
#include <vector>

namespace assets {

struct PictureRow {
  std::string name;  // DATA/NAME.png
  int minWidth, maxWidth, minHeight, maxHeight;
};

// Reads the list; ';' starts a comment. On a malformed line prints why and gives false.
bool ReadPictureList(const std::string& path, std::vector<PictureRow>* out);

}  // namespace assets
