// The real window's settings kept between runs: plain `key = value` lines.
#pragma once

#include <string>
#include <vector>

namespace settings {

constexpr int kVolumeSteps = 10;  // volume 0 (silent) to 10 (as the sounds were made)
constexpr int kSmallestSide = 64;
constexpr int kLargestSide = 16384;
constexpr size_t kMostBytes = 4096;

struct Settings {
  int volume = kVolumeSteps;
  bool mute = false;
  bool fullscreen = false;
  int width = 0, height = 0;  // the window's size when not fullscreen; 0: the game's own
  bool operator==(const Settings& o) const {
    return volume == o.volume && mute == o.mute && fullscreen == o.fullscreen && width == o.width && height == o.height;
  }
  bool operator!=(const Settings& o) const { return !(*this == o); }
};

// Reads the lines into settings (blank lines and lines starting with '#' are skipped). A line
// that is not `key = value`, an unknown key or a bad value is left out, with one line about it
// added to problems.
void Parse(const std::string& text, Settings* settings, std::vector<std::string>* problems);
std::string Format(const Settings& settings);

}  // namespace settings
