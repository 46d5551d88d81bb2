// The pad bits both backends give GetPadInput: the keys held and the joypad's bits, folded.
#pragma once

constexpr int kScanCodeCount = 256;
// Pad bits from the keys held (indexed by DirectInput scan code, kScanCodeCount entries) and the
// joypad's own bits (stick and buttons 1-10 already mapped to bits).
int FoldPadBits(const bool* keyDown, int joypadBits);
