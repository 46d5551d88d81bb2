// Platform operations that do not depend on the backend: the game's random generator, colours,
// game file paths and the pad bits.
#include <string>

#include "platform/common/game_files.h"
#include "platform/common/pad_bits.h"
#include "platform/common/paths.h"
#include "platform/platform.h"

namespace {
uint32_t randState = 1;
}

int GameRand() {
  randState = randState * 214013u + 2531011u;
  return static_cast<int>((randState >> 16) & 0x7fff);
}

void SetGameRandState(uint32_t state) { randState = state; }
uint32_t GetGameRandState() { return randState; }

int MakeColor(int r, int g, int b) { return ((r & 0xff) << 16) | ((g & 0xff) << 8) | (b & 0xff); }

std::FILE* OpenGameFile(const char* path) {
  if (path == nullptr) return nullptr;
  const std::string host = HostPath(path);
  std::string whyNot;
  std::FILE* file = game_files::OpenRegular(host, nullptr, &whyNot);
  if (file == nullptr) game_files::Skipped(host, whyNot);
  return file;
}

void ReportSkippedFile(const char* name, const char* reason) {
  game_files::Skipped(name != nullptr ? HostPath(name) : std::string("?"), reason != nullptr ? reason : "");
}

std::string HostPath(const char* gamePath) {
  std::string p(gamePath);
  for (char& c : p) {
    if (c == '\\') c = '/';
  }
  // ".\\DATA\\g.png" and "DATA\\g.png" are one file: one spelling, so loads of it can share.
  while (p.size() > 2 && p[0] == '.' && p[1] == '/') p.erase(0, 2);
  return p;
}

int FoldPadBits(const bool* keyDown, int joypadBits) {
  // DirectInput scan codes behind each pad bit, in bit order.
  struct KeyBit {
    int scan;
    int bit;
  };
  static const KeyBit kKeys[] = {
      {208, 1},   {80, 1},   // cursor down, keypad 2
      {203, 2},   {75, 2},   // cursor left, keypad 4
      {205, 4},   {77, 4},   // cursor right, keypad 6
      {200, 8},   {72, 8},   // cursor up, keypad 8
      {44, 16},              // Z
      {45, 32},   {46, 64},  {30, 128}, {31, 256}, {32, 512}, {16, 1024}, {17, 2048},  // X C A S D Q W
      {1, 4096},             // Escape
      {57, 8192},            // Space
  };
  int bits = joypadBits;
  for (const KeyBit& k : kKeys) {
    if (keyDown[k.scan]) bits |= k.bit;
  }
  return bits;
}
