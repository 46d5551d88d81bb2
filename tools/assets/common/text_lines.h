// The line walk the asset-source readers share: the file's lines with their numbers, each cut at
// its ';' comment.
#pragma once

#include <cstdio>
#include <fstream>
#include <string>

namespace assets {

// Calls onLine(line, lineNo) for each line, numbered from 1, without its comment; stops at the
// first call that gives false. False when the file cannot be read (said on stderr) or a call
// gave false.
template <typename OnLine>
bool ForEachLine(const std::string& path, OnLine onLine) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    return false;
  }
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    if (!onLine(raw.substr(0, raw.find(';')), ++lineNo)) return false;
  }
  return true;
}

}  // namespace assets
