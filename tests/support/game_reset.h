// Puts the game and the headless platform back to a program start, and runs scenes in virtual time
// with a per-frame hook. Shared by the tests, the benchmarks and the fuzz targets.
#pragma once

#include <functional>

#include "platform/headless/harness.h"
#include "platform/platform.h"
#include "stage_kit/stage.h"
#include "stage_kit/stage_frame.h"

// Puts the whole play state back to its start (every value 0, every pool empty, every handle -1),
// the random generator to its start state and the headless platform to a fresh, initialised start.
void ResetGameState();

// Runs scene with hook called at each flip; closes the window after maxFrames flips so a scene
// that would run forever still returns. Gives the scene's result.
int RunSceneWithHook(int (*scene)(), const std::function<void(int frame)>& hook, int maxFrames = 200000);
// The same for a stage, run by the stage frame.
int RunSceneWithHook(const StageDef& stage, const std::function<void(int frame)>& hook, int maxFrames = 200000);

// Counts the draw records of the current frame that use image handle h (Image or Rotated).
int CountDrawsOf(int handle);
