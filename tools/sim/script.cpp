// Input scripts of the headless runner: one line per change of input, in frame order.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "sim.h"

namespace sim {

namespace {

// Only plain digits are accepted, so "+5", "-1" and " 5" fail while "007" gives 7. errno catches a
// number too large for long before the range test.
bool ParseInt(const std::string& word, long lo, long hi, int& value) {
  if (word.empty()) return false;
  for (char c : word) {
    if (c < '0' || c > '9') return false;
  }
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(word.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
  value = static_cast<int>(v);
  return true;
}

// Codes are separated by commas, each 1..255, and appended to keys. An empty item, as in "32,,13"
// or a trailing comma, fails because ParseInt rejects an empty word.
bool ParseKeys(const std::string& word, std::vector<int>& keys) {
  size_t start = 0;
  while (true) {
    size_t comma = word.find(',', start);
    std::string one = word.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    int code = 0;
    if (!ParseInt(one, 1, 255, code)) return false;
    keys.push_back(code);
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

}  // namespace

// out is cleared first, so on failure it holds only the lines before the faulty one. lineNumber
// counts blank and comment lines too, so messages match the file. For example, "120 3 32,13" holds
// pad 3 and keys 32 and 13 from frame 120.
bool ParseScript(const std::string& text, const std::string& name, std::vector<ScriptEntry>& out,
                 std::string& error) {
  out.clear();
  std::istringstream in(text);
  std::string line;
  int lineNumber = 0;
  auto fail = [&](const std::string& why) {
    error = name + ":" + std::to_string(lineNumber) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    ++lineNumber;
    size_t hash = line.find('#');
    // A '#' anywhere ends the line, so a comment can follow an entry.
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string one; words >> one;) w.push_back(one);
    if (w.empty()) continue;
    if (w.size() < 2 || w.size() > 3) return fail("expected FRAME PAD [KEYS]");

    ScriptEntry e;
    if (!ParseInt(w[0], 0, INT_MAX, e.frame)) return fail("bad frame number '" + w[0] + "'");
    // Frames must strictly increase, so two lines cannot share a frame.
    if (!out.empty() && e.frame <= out.back().frame) return fail("frames must increase");
    // A close entry has no pad, and its pad stays 0.
    if (w[1] == "close") {
      if (w.size() == 3) return fail("'close' takes no keys");
      e.close = true;
    } else if (!ParseInt(w[1], 0, 0xFFFF, e.pad)) {
      return fail("bad pad bits '" + w[1] + "'");
    }
    if (w.size() == 3 && !ParseKeys(w[2], e.keys)) return fail("bad key list '" + w[2] + "'");
    out.push_back(e);
  }
  return true;
}

// Any "\r" of CRLF lines is read as whitespace by the word split, so such files parse the same.
bool LoadScript(const std::string& path, std::vector<ScriptEntry>& out, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = path + ": cannot open";
    return false;
  }
  std::ostringstream all;
  all << file.rdbuf();
  return ParseScript(all.str(), path, out, error);
}

}  // namespace sim
