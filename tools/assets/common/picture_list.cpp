// Reader of the picture list.
#include "common/picture_list.h"

#include <cstdio>
#include <sstream>

#include "common/text_lines.h"

namespace assets {

bool ReadPictureList(const std::string& path, std::vector<PictureRow>* out) {
  return ForEachLine(path, [&](const std::string& line, int lineNo) {
    std::istringstream words(line);
    PictureRow p;
    // A line with no words (blank or comment only) is skipped.
    if (!(words >> p.name)) return true;
    std::string extra;
    // Exactly five fields are required: reading one more word succeeding is an error, as is a
    // minimum under 1 or above its maximum.
    if (!(words >> p.minWidth >> p.maxWidth >> p.minHeight >> p.maxHeight) || (words >> extra) ||
        p.minWidth < 1 || p.minWidth > p.maxWidth || p.minHeight < 1 || p.minHeight > p.maxHeight) {
      std::fprintf(stderr, "%s:%d: want NAME MIN_WIDTH MAX_WIDTH MIN_HEIGHT MAX_HEIGHT\n", path.c_str(), lineNo);
      return false;
    }
    // Rows read before a bad line stay in out even though false is returned.
    out->push_back(p);
    return true;
  });
}

}  // namespace assets
