// Opening and reading game files: regular files only, never a blocking open, a size cap per kind,
// and the lookup of the folder that holds DATA and MUSIC.
#include "platform/common/game_files.h"

#include <SDL.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#ifdef _WIN32
#include <sys/stat.h>
#include <sys/types.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace game_files {
namespace {

namespace fs = std::filesystem;

std::string& Folder() {
  static std::string folder;
  return folder;
}

std::string InFolder(const std::string& hostPath) { return Folder() + hostPath; }

void Why(std::string* whyNot, const std::string& reason) {
  if (whyNot != nullptr) *whyNot = reason;
}

// "larger than 8 MiB, the most the game reads of such a file"
std::string PastTheCap(uint64_t mostBytes) {
  return "larger than " + std::to_string(mostBytes >> 20) + " MiB, the most the game reads of such a file";
}

#ifdef _WIN32

std::FILE* OpenRegularFile(const std::string& path, uint64_t* bytes, std::string* whyNot) {
  std::error_code ec;
  const fs::path p = fs::u8path(path);
  const fs::file_status status = fs::status(p, ec);
  if (!fs::is_regular_file(status)) {  // also keeps device names such as NUL out
    Why(whyNot, !fs::exists(status) ? "not found" : fs::is_directory(status) ? "a folder, not a file" : "not a regular file");
    return nullptr;
  }
  std::FILE* f = _wfopen(p.c_str(), L"rb");
  if (f == nullptr) {
    Why(whyNot, std::string("cannot be read: ") + std::strerror(errno));
    return nullptr;
  }
  struct _stat64 st;
  if (_fstat64(_fileno(f), &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG) {
    std::fclose(f);
    Why(whyNot, "not a regular file");
    return nullptr;
  }
  if (bytes != nullptr) *bytes = static_cast<uint64_t>(st.st_size);
  return f;
}

#else

// What is at a path that is no regular file.
std::string NotRegular(const struct stat& st) {
  return S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a regular file (a FIFO, a device or a socket)";
}

std::FILE* OpenRegularFile(const std::string& path, uint64_t* bytes, std::string* whyNot) {
  // Looked at before it is opened, so a device is never opened at all; looked at again once open,
  // in case the name was swapped in between. The open itself cannot block: a FIFO without a
  // writer opens at once with O_NONBLOCK, and is then refused.
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    Why(whyNot, errno == ENOENT || errno == ENOTDIR ? std::string("not found")
                                                    : std::string("cannot be opened: ") + std::strerror(errno));
    return nullptr;
  }
  if (!S_ISREG(st.st_mode)) {
    Why(whyNot, NotRegular(st));
    return nullptr;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    Why(whyNot, std::string("cannot be read: ") + std::strerror(errno));
    return nullptr;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    Why(whyNot, NotRegular(st));
    return nullptr;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::FILE* f = ::fdopen(fd, "rb");
  if (f == nullptr) {
    Why(whyNot, std::string("cannot be read: ") + std::strerror(errno));
    ::close(fd);
    return nullptr;
  }
  if (bytes != nullptr) *bytes = static_cast<uint64_t>(st.st_size);
  return f;
}

#endif

bool HasGameFiles(const fs::path& dir) {
  std::error_code ec;
  return fs::is_directory(dir / "DATA", ec) || fs::is_directory(dir / "MUSIC", ec);
}

}  // namespace

std::FILE* OpenRegular(const std::string& hostPath, uint64_t* bytes, std::string* whyNot) {
  return OpenRegularFile(InFolder(hostPath), bytes, whyNot);
}

bool ReadCapped(const std::string& hostPath, uint64_t mostBytes, std::vector<uint8_t>& out, std::string* whyNot,
                std::FILE** stillOpen) {
  out.clear();
  if (stillOpen != nullptr) *stillOpen = nullptr;
  uint64_t size = 0;
  std::FILE* f = OpenRegular(hostPath, &size, whyNot);
  if (f == nullptr) return false;
  if (size > mostBytes) {
    std::fclose(f);
    Why(whyNot, PastTheCap(mostBytes));
    return false;
  }
  std::vector<uint8_t> data(static_cast<size_t>(size));
  data.resize(size == 0 ? 0 : std::fread(data.data(), 1, data.size(), f));
  // Read on past the size it had (some files tell none), but never past the cap.
  uint8_t block[16 * 1024];
  size_t n;
  while (data.size() <= mostBytes && (n = std::fread(block, 1, sizeof block, f)) > 0) {
    data.insert(data.end(), block, block + n);
  }
  const bool readError = std::ferror(f) != 0;
  const int readErrno = errno;
  const bool ok = !readError && data.size() <= mostBytes;
  if (ok && stillOpen != nullptr) {
    *stillOpen = f;
  } else {
    std::fclose(f);
  }
  if (ok) {
    out.swap(data);
  } else {
    Why(whyNot, readError ? std::string("cannot be read: ") + std::strerror(readErrno) : PastTheCap(mostBytes));
  }
  return ok;
}

void ReturnLargeBlocksWhenFreed() {
#if defined(__GLIBC__)
  // A fixed threshold (glibc's own starting value) also stops glibc from raising it.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

void Skipped(const std::string& hostPath, const std::string& reason) {
  // One write of the whole line, so lines from two threads never mix.
  const std::string line = hostPath + ": skipped: " + reason + "\n";
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

bool FindGameFolder(std::string* whereLooked) {
  std::error_code ec;
  const fs::path here = fs::current_path(ec);
  if (!ec && HasGameFiles(here)) {
    SetGameFolder("");
    return true;
  }
  std::string exeFolder;
  if (char* base = SDL_GetBasePath()) {
    exeFolder = base;
    SDL_free(base);
  }
  if (!exeFolder.empty() && HasGameFiles(fs::u8path(exeFolder))) {
    SetGameFolder(exeFolder);
    return true;
  }
  if (whereLooked != nullptr) {
    *whereLooked = "The game's DATA and MUSIC folders are neither in the working directory (" + here.u8string() +
                   ") nor beside the program (" + (exeFolder.empty() ? std::string("unknown") : exeFolder) + ")";
  }
  return false;
}

void SetGameFolder(const std::string& folder) {
  Folder() = folder;
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') Folder() += '/';
}

const std::string& GameFolder() { return Folder(); }

}  // namespace game_files
