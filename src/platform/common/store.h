// What the game keeps between runs (the best score, the real window's settings): the folders they
// live in and the one safe way they are read and written. Internal to the platform, at its edge:
// game code never reaches it, and the headless backend touches it only when told to.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace store {

enum class Kind {
  Data,    // $XDG_DATA_HOME/morutemorute2 (~/.local/share/…), %APPDATA%\morutemorute2 on Windows
  Config,  // $XDG_CONFIG_HOME/morutemorute2 (~/.config/…), %APPDATA%\morutemorute2 on Windows
};
// The folder's path (not made yet); "" when none can be named (no home folder at all).
std::string Folder(Kind kind);
// A file in it; "" when the folder has no name.
std::string FileIn(Kind kind, const char* name);

enum class Read { Ok, Missing, Failed, TooLarge };
// Reads a regular file of at most `most` bytes into text; `why` says what went wrong otherwise.
Read ReadFile(const std::string& path, size_t most, std::string* text, std::string* why);

// Replaces the file at path (making its folder first) with what `make` gives, written to a
// temporary file in the same folder, flushed to disk, then renamed over the file, so that the
// file is always whole: the old or the new. `make` is given what the file holds now (and how it
// was read, at most `most` bytes) and gives false to leave it as it is. Other games running at
// the same moment wait for each other around the whole read, decide and write, so a decision made
// on what was read still holds when the file is replaced.
enum class Write { Written, Left, Failed };
using Make = std::function<bool(Read state, const std::string& current, std::string* next)>;
Write Update(const std::string& path, size_t most, const Make& make, std::string* why);

}  // namespace store
