// Reading the game's files: only regular files are opened (a FIFO, a device or a directory with a
// game file's name never blocks or floods a load), each kind of file has a size cap, and names are
// looked up in the folder the game's files were found in.
// Internal to the platform and the tools built on it: game code reaches files through platform.h.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace game_files {

// Far above anything the game ships (pictures of a few KiB, tracks of about 1 MiB), far below what
// would take long to read and decode: a file of its kind above its cap is refused unread.
constexpr uint64_t kMostPictureBytes = uint64_t{8} << 20;
constexpr uint64_t kMostSoundBytes = uint64_t{16} << 20;

enum class Kind { Picture, Sound };
constexpr uint64_t MostBytes(Kind kind) { return kind == Kind::Picture ? kMostPictureBytes : kMostSoundBytes; }

// Opens a game file (a host path, see HostPath, relative to the game's folder) for binary reading
// when it is a regular file. Anything else (missing, a directory, a FIFO, a device, a symlink loop)
// gives nullptr at once, without blocking. *bytes, when given, gets the file's size; *whyNot, when
// given, says in plain words why there is no file to read (see Skipped).
std::FILE* OpenRegular(const std::string& hostPath, uint64_t* bytes = nullptr, std::string* whyNot = nullptr);

// Reads a whole regular file of at most mostBytes bytes (also when it grows while it is read).
// False, with out empty, for a file that is refused or cannot be read; *whyNot then says why.
// With stillOpen, a file read gets its stream left open there for the caller to read again and
// close (nullptr when nothing was read).
bool ReadCapped(const std::string& hostPath, uint64_t mostBytes, std::vector<uint8_t>& out,
                std::string* whyNot = nullptr, std::FILE** stillOpen = nullptr);
inline bool Read(const std::string& hostPath, Kind kind, std::vector<uint8_t>& out, std::string* whyNot = nullptr,
                 std::FILE** stillOpen = nullptr) {
  return ReadCapped(hostPath, MostBytes(kind), out, whyNot, stillOpen);
}

// Large blocks (a file image read to be checked, an unpacked sound, a decoded picture: a megabyte
// or so, and most of them only while something loads) go back to the system as soon as they are
// freed. glibc's allocator would otherwise, after the first such block is freed, keep the later
// ones in its heap, resident, for the next allocation. Called by each backend as it starts.
void ReturnLargeBlocksWhenFreed();

// The one line on standard error for a game file that a load leaves out: "DATA/jiki.png: skipped:
// not a PNG picture". Every load that gives no handle for its file says so once, in plain words,
// whatever the reason; no decoder's own text reaches the terminal.
void Skipped(const std::string& hostPath, const std::string& reason);

// Finds the folder holding the game's files: one with a DATA or MUSIC folder in it. The working
// directory comes first; when it has neither, the folder of the executable. From then on game files
// are read from the folder found. False when neither has them; *whereLooked then says, in one
// sentence, which folders were looked in.
bool FindGameFolder(std::string* whereLooked);

// The folder game files are read from: "" for the working directory, else a path ending in a
// separator. Tests and tools may set it; FindGameFolder sets it.
void SetGameFolder(const std::string& folder);
const std::string& GameFolder();

}  // namespace game_files
