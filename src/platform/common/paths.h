// Helpers shared by the two backends.
#pragma once

#include <string>

// A game path ("MUSIC\\d.mp3", ".\\DATA\\g.png") as a path of this host, relative to the working
// directory, without a leading "./" (so each file has one spelling).
std::string HostPath(const char* gamePath);

constexpr int kScanCodeCount = 256;
// Pad bits from the keys held (indexed by DirectInput scan code, kScanCodeCount entries) and the
// joypad's own bits (stick and buttons 1-10 already mapped to bits).
int FoldPadBits(const bool* keyDown, int joypadBits);
