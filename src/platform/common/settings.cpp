// The settings file's format: `volume = 7`, `mute = no`, `fullscreen = yes`, `window = 770x900`.
#include "platform/common/settings.h"

#include <cstdlib>

namespace settings {
namespace {

// Also strips '\r', so lines from a file with CRLF endings compare equal to their plain keys and
// values; an all-blank string gives an empty one.
std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return std::string();
  const size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

bool ParseInt(const std::string& s, int lo, int hi, int* value) {
  // Digits only, so no sign is accepted, and at most six of them keeps atoi far from overflow;
  // "007" reads as 7, and "11" for volume fails the range check.
  if (s.empty() || s.size() > 6) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  const int v = std::atoi(s.c_str());
  if (v < lo || v > hi) return false;
  *value = v;
  return true;
}

// Only lowercase "yes" or "no"; on anything else *value is left as it was.
bool ParseYesNo(const std::string& s, bool* value) {
  if (s == "yes") {
    *value = true;
  } else if (s == "no") {
    *value = false;
  } else {
    return false;
  }
  return true;
}

// Splits at the first 'x': "770x900" gives width 770 and height 900, each within
// kSmallestSide..kLargestSide.
bool ParseSize(const std::string& s, int* width, int* height) {
  const size_t x = s.find('x');
  return x != std::string::npos && ParseInt(s.substr(0, x), kSmallestSide, kLargestSide, width) &&
         ParseInt(s.substr(x + 1), kSmallestSide, kLargestSide, height);
}

// At most 40 bytes of what the file holds, for a message: anything but printable ASCII as '?'.
std::string Shown(const std::string& s) {
  std::string out = s.substr(0, 40);
  for (char& c : out) {
    // Bytes above 0x7E, read as signed or unsigned char, also end up as '?'.
    if (c < 0x20 || c > 0x7E) c = '?';
  }
  return out;
}

}  // namespace

void Parse(const std::string& text, Settings* out, std::vector<std::string>* problems) {
  size_t start = 0;
  int lineNumber = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = Trim(text.substr(start, end - start));
    start = end + 1;
    // Counted before blank and '#' lines are skipped, so a message's number matches the line in an
    // editor.
    ++lineNumber;
    if (line.empty() || line[0] == '#') continue;
    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    // The key ends at the first '=', so a value may itself hold '='; a key given twice keeps the
    // later good value.
    const size_t eq = line.find('=');
    if (eq == std::string::npos) {
      problems->push_back(where + "not a `key = value` line");
      continue;
    }
    const std::string key = Trim(line.substr(0, eq));
    const std::string value = Trim(line.substr(eq + 1));
    bool good = true;
    if (key == "volume") {
      good = ParseInt(value, 0, kVolumeSteps, &out->volume);
    } else if (key == "mute") {
      good = ParseYesNo(value, &out->mute);
    } else if (key == "fullscreen") {
      good = ParseYesNo(value, &out->fullscreen);
    } else if (key == "window") {
      good = ParseSize(value, &out->width, &out->height);
    } else {
      problems->push_back(where + "unknown key '" + Shown(key) + "'");
      continue;
    }
    if (!good) problems->push_back(where + "bad value '" + Shown(value) + "' for " + key);
  }
}

std::string Format(const Settings& s) {
  std::string text = "volume = " + std::to_string(s.volume) + "\n";
  text += std::string("mute = ") + (s.mute ? "yes" : "no") + "\n";
  text += std::string("fullscreen = ") + (s.fullscreen ? "yes" : "no") + "\n";
  // A size of 0 writes no window line, so Parse leaves the default 0 in place.
  if (s.width > 0 && s.height > 0) text += "window = " + std::to_string(s.width) + "x" + std::to_string(s.height) + "\n";
  return text;
}

}  // namespace settings
