// What the test-only programs that drive the real game (the SDL backend, a real window) share: a
// hook called after every frame the game shows, and input fed through SDL's own event queue.
// These programs are built for tests and scripts only; nothing here is installed or packaged.
#pragma once

#include <functional>

#include "shell/shell.h"

namespace desktop {

// Called after every FlipScreen of the game with the number of frames shown so far (from 1).
void SetFrameHook(std::function<void(int frame)> hook);

// Holds the keys for these pad bits (arrows and Z) and lets go of the others, by pushing key
// events into SDL's queue, as a keyboard would; the game sees them at its next message pump.
void HoldPad(int padBits);
// Holds or lets go of a key by SDL scancode.
void HoldKey(int sdlScancode, bool down);

// "title", "story1".."story5", "stage1".."stage5", "ending"; false for any other name.
bool SceneFromName(const char* name, ChainStep* step);

}  // namespace desktop
