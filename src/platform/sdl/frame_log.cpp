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

// Both clocks in whole microseconds: the line is written from integers, with no floating-point
// formatting in the frames it measures.
long long ThreadCpuUs() {
#ifdef _WIN32
  FILETIME created, exited, kernel, user;
  if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) return 0;
  auto hundredNs = [](const FILETIME& t) {
    return static_cast<long long>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
  };
  return (hundredNs(kernel) + hundredNs(user)) / 10;
#else
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
#endif
}

long long SteadyUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Writes a count of microseconds (not negative) as milliseconds with three decimals.
char* PutMs(char* at, long long us) {
  char digits[24];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + us % 10);
    us /= 10;
  } while (us > 0 || n < 4);
  while (n > 3) *at++ = digits[--n];
  *at++ = '.';
  while (n > 0) *at++ = digits[--n];
  return at;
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
  char line[96];
  char* at = line + std::snprintf(line, 24, "%lld ", ++flips);
  at = PutMs(at, SteadyUs());
  *at++ = ' ';
  at = PutMs(at, ThreadCpuUs());
  *at++ = ' ';
  *at++ = shown ? '1' : '0';
  *at++ = '\n';
  const size_t length = static_cast<size_t>(at - line);
  if (std::fwrite(line, 1, length, file) != length) GiveUp(errno);  // a block of lines that would not go out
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
