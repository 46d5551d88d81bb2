// The runner's memory report (--memory): what the platform held at most over the run, by kind, and
// where the resident memory lies at the end, by mapping (read from /proc where there is one).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/harness.h"
#include "sim.h"

namespace sim {

namespace {

double MiB(double bytes) { return bytes / (1024.0 * 1024.0); }

// "Rss" of every mapping, summed by what is mapped: each library, other files (the program
// itself), the heap and other anonymous memory, stacks, the rest.
std::map<std::string, long> ResidentByMapping(long* totalKiB) {
  std::map<std::string, long> kib;
  *totalKiB = 0;
  std::FILE* f = std::fopen("/proc/self/smaps", "r");
  if (f == nullptr) return kib;
  std::string current;
  char line[4096];
  while (std::fgets(line, sizeof line, f) != nullptr) {
    long value = 0;
    if (std::sscanf(line, "Rss: %ld kB", &value) == 1) {
      kib[current] += value;
      *totalKiB += value;
      continue;
    }
    unsigned long from = 0, to = 0;
    char perms[8], path[4096] = "";
    if (std::sscanf(line, "%lx-%lx %7s %*s %*s %*s %4095[^\n]", &from, &to, perms, path) >= 3) {
      std::string p = path;
      p.erase(0, p.find_first_not_of(' '));
      if (p.empty() || p == "[heap]") {
        current = "heap and anonymous";
      } else if (p == "[stack]") {
        current = "stack";
      } else if (p.find(".so") != std::string::npos) {
        current = "lib " + p.substr(p.find_last_of('/') + 1);
      } else if (p[0] == '/') {
        current = "file " + p.substr(p.find_last_of('/') + 1);  // the program itself, fonts, ...
      } else {
        current = "other " + p;
      }
    }
  }
  std::fclose(f);
  return kib;
}

}  // namespace

void MemoryWatch::Frame() {
  const harness::HeldMemory m = harness::Held();
  most_.effectSamples = std::max(most_.effectSamples, m.effectSamples);
  most_.musicFiles = std::max(most_.musicFiles, m.musicFiles);
  most_.pictures = std::max(most_.pictures, m.pictures);
  most_.turnedCopies = std::max(most_.turnedCopies, m.turnedCopies);
  most_.framebuffer = std::max(most_.framebuffer, m.framebuffer);
}

void MemoryWatch::Print(std::FILE* out) const {
  std::fprintf(out, "memory: resident %.1f MiB now, %.1f MiB at the peak\n", harness::StatusKiB("VmRSS:") / 1024.0,
               harness::StatusKiB("VmHWM:") / 1024.0);
  std::fprintf(out,
               "  held at most: effects decoded %.2f MiB, music files %.2f MiB, pictures %.2f MiB, "
               "turned copies %.2f MiB, framebuffer %.2f MiB\n",
               MiB(most_.effectSamples), MiB(most_.musicFiles), MiB(most_.pictures), MiB(most_.turnedCopies),
               MiB(most_.framebuffer));
  long total = 0;
  const std::map<std::string, long> byMapping = ResidentByMapping(&total);
  if (byMapping.empty()) return;
  std::vector<std::pair<long, std::string>> sorted;
  long libraries = 0;
  for (const auto& [name, kib] : byMapping) {
    sorted.emplace_back(kib, name);
    if (name.rfind("lib ", 0) == 0) libraries += kib;
  }
  std::sort(sorted.rbegin(), sorted.rend());
  std::fprintf(out, "  resident now by mapping (%.1f MiB; all libraries %.1f MiB):\n", total / 1024.0, libraries / 1024.0);
  for (const auto& [kib, name] : sorted) {
    if (kib >= 128) std::fprintf(out, "    %7.2f MiB  %s\n", kib / 1024.0, name.c_str());
  }
}

}  // namespace sim
