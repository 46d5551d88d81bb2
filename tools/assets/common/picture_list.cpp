// Reader of the picture list.
#include "common/picture_list.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace assets {

bool ReadPictureList(const std::string& path, std::vector<PictureSpec>* out) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    return false;
  }
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    std::istringstream words(raw.substr(0, raw.find(';')));
    PictureSpec p;
    if (!(words >> p.name)) continue;
    std::string extra;
    if (!(words >> p.minWidth >> p.maxWidth >> p.minHeight >> p.maxHeight) || (words >> extra) ||
        p.minWidth < 1 || p.minWidth > p.maxWidth || p.minHeight < 1 || p.minHeight > p.maxHeight) {
      std::fprintf(stderr, "%s:%d: want NAME MIN_WIDTH MAX_WIDTH MIN_HEIGHT MAX_HEIGHT\n", path.c_str(), lineNo);
      return false;
    }
    out->push_back(p);
  }
  return true;
}

}  // namespace assets
