// The files the game keeps between runs: where they live, bounded reads, and replacement by a
// flushed temporary file renamed over the old one, under a lock that games running at the same
// moment share. Only this file knows the system's file calls for it.
#include "platform/common/store.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platform/common/storage_sync.h"

namespace store {
namespace {

constexpr const char* kGameFolder = "morutemorute2";
// How long a write waits for another game's write to end: far longer than any write takes, short
// enough that a game stopped in the middle of one (in a debugger) never freezes another.
constexpr int kLockWaitMs = 2000;
constexpr int kLockPollMs = 5;

// Called after every file the store has written and renamed into place. The browser build's
// storage lives in memory until it is synced to the browser's database.
void Written(const std::string& /*folder*/) { storage_sync::FileWritten(); }

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

#ifdef _WIN32

constexpr char kSeparator = '\\';
constexpr int kRenameRetryMs = 10;  // between tries of a rename onto a file held open

std::wstring Wide(const std::string& utf8) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
  if (n <= 0) return std::wstring();
  std::wstring w(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, &w[0], n);
  w.resize(static_cast<size_t>(n - 1));
  return w;
}

std::string Utf8(const wchar_t* wide) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return std::string();
  std::string s(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, &s[0], n, nullptr, nullptr);
  s.resize(static_cast<size_t>(n - 1));
  return s;
}

std::string SystemError() { return "system error " + std::to_string(GetLastError()); }

std::string BaseFolder(Kind /*kind*/) {
  const wchar_t* appData = _wgetenv(L"APPDATA");
  return appData != nullptr && *appData != L'\0' ? Utf8(appData) : std::string();
}

bool MakeOneFolder(const std::string& path) {
  return CreateDirectoryW(Wide(path).c_str(), nullptr) != 0 || GetLastError() == ERROR_ALREADY_EXISTS;
}

// Games on this desktop take turns through one named mutex (let go by the system if a game dies).
class Lock {
 public:
  explicit Lock(const std::string& /*folder*/) {
    mutex_ = CreateMutexW(nullptr, FALSE, L"Local\\morutemorute2-store");
    if (mutex_ == nullptr) return;
    const DWORD got = WaitForSingleObject(mutex_, static_cast<DWORD>(kLockWaitMs));
    held_ = got == WAIT_OBJECT_0 || got == WAIT_ABANDONED;
  }
  ~Lock() {
    if (mutex_ == nullptr) return;
    if (held_) ReleaseMutex(mutex_);
    CloseHandle(mutex_);
  }
  bool Held() const { return held_; }

 private:
  HANDLE mutex_ = nullptr;
  bool held_ = false;
};

Read ReadWhole(const std::string& path, size_t most, std::string* text, std::string* why) {
  FILE* f = _wfopen(Wide(path).c_str(), L"rb");
  if (f == nullptr) {
    if (errno == ENOENT) return Read::Missing;
    *why = std::strerror(errno);
    return Read::Failed;
  }
  struct _stat64 st;
  if (_fstat64(_fileno(f), &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG) {
    std::fclose(f);
    *why = "not a regular file";
    return Read::Failed;
  }
  if (static_cast<unsigned long long>(st.st_size) > most) {
    std::fclose(f);
    return Read::TooLarge;
  }
  text->assign(static_cast<size_t>(st.st_size), '\0');
  const size_t got = text->empty() ? 0 : std::fread(&(*text)[0], 1, text->size(), f);
  std::fclose(f);
  text->resize(got);
  return Read::Ok;
}

bool WriteAndRename(const std::string& temporary, const std::string& path, const std::string& text, std::string* why) {
  FILE* f = _wfopen(Wide(temporary).c_str(), L"wb");
  if (f == nullptr) {
    *why = std::strerror(errno);
    return false;
  }
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0 &&
            _commit(_fileno(f)) == 0;
  if (!ok) *why = std::strerror(errno);
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    *why = std::strerror(errno);
  }
  // A file another program (or a game's read of it, which takes no lock) holds open cannot be
  // replaced for that moment: the rename is tried again for a while before it counts as failed.
  for (int tries = 0; ok; ++tries) {
    if (MoveFileExW(Wide(temporary).c_str(), Wide(path).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0) {
      break;
    }
    const DWORD error = GetLastError();
    if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) || tries * kRenameRetryMs >= kLockWaitMs) {
      ok = false;
      *why = SystemError();
      break;
    }
    Sleep(kRenameRetryMs);
  }
  if (!ok) DeleteFileW(Wide(temporary).c_str());
  return ok;
}

#else

constexpr char kSeparator = '/';

std::string BaseFolder(Kind kind) {
  const char* xdg = std::getenv(kind == Kind::Data ? "XDG_DATA_HOME" : "XDG_CONFIG_HOME");
  if (xdg != nullptr && xdg[0] == '/') return xdg;  // a relative one is to be ignored
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') return std::string();
  return std::string(home) + (kind == Kind::Data ? "/.local/share" : "/.config");
}

bool MakeOneFolder(const std::string& path) { return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST; }

// Games take turns by a lock on the folder itself, which the system lets go when a game ends,
// however it ends.
class Lock {
 public:
  explicit Lock(const std::string& folder) {
    fd_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    held_ = fd_ < 0;  // a folder that cannot be opened: nothing to take turns through
    if (fd_ < 0) return;
    for (int waited = 0; waited <= kLockWaitMs; waited += kLockPollMs) {
      if (flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        held_ = true;
        return;
      }
      if (errno != EWOULDBLOCK && errno != EINTR) {
        held_ = true;  // a file system without locks: nothing to take turns through
        return;
      }
      usleep(kLockPollMs * 1000);
    }
  }
  ~Lock() {
    if (fd_ >= 0) close(fd_);  // lets go of the lock
  }
  bool Held() const { return held_; }
  // The folder, for flushing its entries after a rename (-1 when it could not be opened).
  int Fd() const { return fd_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

Read ReadWhole(const std::string& path, size_t most, std::string* text, std::string* why) {
  // O_NONBLOCK: a FIFO or a device put in the file's place is refused, not waited on.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return Read::Missing;  // no such file, or no such folder
    *why = std::strerror(errno);
    return Read::Failed;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    *why = "not a regular file";
    return Read::Failed;
  }
  if (static_cast<unsigned long long>(st.st_size) > most) {
    close(fd);
    return Read::TooLarge;
  }
  text->clear();
  char buffer[512];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *why = std::strerror(errno);
      close(fd);
      return Read::Failed;
    }
    if (n == 0) break;
    text->append(buffer, static_cast<size_t>(n));
    if (text->size() > most) {  // grew while being read
      close(fd);
      return Read::TooLarge;
    }
  }
  close(fd);
  return Read::Ok;
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool WriteAndRename(const std::string& temporary, const std::string& path, const std::string& text, std::string* why) {
  // O_NOFOLLOW: a link put in the temporary file's place is not written through.
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    *why = std::strerror(errno);
    return false;
  }
  bool ok = WriteAll(fd, text) && fsync(fd) == 0;
  if (!ok) *why = std::strerror(errno);
  if (close(fd) != 0 && ok) {
    ok = false;
    *why = std::strerror(errno);
  }
  if (ok && rename(temporary.c_str(), path.c_str()) != 0) {
    ok = false;
    *why = std::strerror(errno);
  }
  if (!ok) unlink(temporary.c_str());
  return ok;
}

#endif

// Makes the folder and those above it that are missing.
bool MakeFolders(const std::string& path, std::string* why) {
  for (size_t at = 1; at <= path.size(); ++at) {
    if (at < path.size() && path[at] != '/' && path[at] != '\\') continue;
    const std::string part = path.substr(0, at);
    if (part.size() == 2 && part[1] == ':') continue;  // a Windows drive
    if (!MakeOneFolder(part)) {
      *why = "cannot make " + part + ": " + std::strerror(errno);
      return false;
    }
  }
  return true;
}

}  // namespace

std::string Folder(Kind kind) {
  const std::string base = BaseFolder(kind);
  return base.empty() ? base : base + kSeparator + kGameFolder;
}

std::string FileIn(Kind kind, const char* name) {
  const std::string folder = Folder(kind);
  return folder.empty() ? folder : folder + kSeparator + name;
}

Read ReadFile(const std::string& path, size_t most, std::string* text, std::string* why) {
  return ReadWhole(path, most, text, why);
}

Write Update(const std::string& path, size_t most, const Make& make, std::string* why) {
  const std::string folder = FolderOf(path);
  if (!MakeFolders(folder, why)) return Write::Failed;
  const Lock lock(folder);
  if (!lock.Held()) {
    *why = "another game has held its lock on the folder for seconds";
    return Write::Failed;
  }
  std::string current, readWhy;
  const Read state = ReadWhole(path, most, &current, &readWhy);
  std::string next;
  if (!make(state, current, &next)) return Write::Left;
  if (!WriteAndRename(path + ".new", path, next, why)) return Write::Failed;
#ifndef _WIN32
  if (lock.Fd() >= 0) fsync(lock.Fd());  // the rename itself, on disk
#endif
  Written(folder);
  return Write::Written;
}

}  // namespace store
