// The frame log: flip times and the game thread's CPU time, for scripts/frame-stats and
// scripts/latency. Kept apart from the platform header, so the system headers it needs for the
// thread's CPU time never meet the game's names.
#include "platform/sdl/frame_log.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <time.h>
#endif

namespace {

std::FILE* file = nullptr;
std::string path;
long long flips = 0;

// The log cannot be written: one line saying why, and no more tries (the game goes on).
void GiveUp(int error) {
  std::fprintf(stderr, "MM2_FRAME_LOG: cannot write %s: %s\n", path.c_str(), std::strerror(error));
  if (file != nullptr) std::fclose(file);
  file = nullptr;
}

double ThreadCpuMs() {
#ifdef _WIN32
  FILETIME created, exited, kernel, user;
  if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) return 0.0;
  auto hundredNs = [](const FILETIME& t) {
    return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
  };
  return (hundredNs(kernel) + hundredNs(user)) / 1e4;
#else
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
#endif
}

double SteadyMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

namespace frame_log {

void Open() {
  Close();
  const char* named = std::getenv("MM2_FRAME_LOG");
  if (named == nullptr || *named == '\0') return;
  path = named;
  file = std::fopen(named, "w");
  if (file == nullptr) {
    GiveUp(errno);
    return;
  }
  // Written in large blocks: the log must cost the frames it measures next to nothing. The header
  // goes out at once, so that a file that takes nothing (a full disk) is known from the start.
  std::setvbuf(file, nullptr, _IOFBF, 1 << 16);
  std::fputs("# flip time_ms thread_cpu_ms shown\n", file);
  if (std::fflush(file) != 0) {
    GiveUp(errno);
    return;
  }
  flips = 0;
}

void Flip(bool shown) {
  if (file == nullptr) return;
  if (std::fprintf(file, "%lld %.3f %.3f %d\n", ++flips, SteadyMs(), ThreadCpuMs(), shown ? 1 : 0) < 0) {
    GiveUp(errno);  // a block of lines that would not go out
  }
}

void Close() {
  if (file == nullptr) return;
  errno = 0;
  const bool failed = std::ferror(file) != 0 || std::fflush(file) != 0;
  const int error = errno;
  if (failed) {
    GiveUp(error != 0 ? error : EIO);
    return;
  }
  if (std::fclose(file) != 0) {
    file = nullptr;
    GiveUp(errno);
    return;
  }
  file = nullptr;
}

}  // namespace frame_log
