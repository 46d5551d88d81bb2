// The sound store behind the sound handles, shared by both backends (SDL2_mixer decodes and mixes).
// Internal to the platform: game code reaches it only through platform.h.
#pragma once

namespace sound {

// Opens the mixer. With realDevice false it runs on SDL's dummy audio driver (no device, nothing
// heard) so the headless backend decodes exactly what the real game would. Gives false when no
// audio can be opened at all; the game then runs silent and every load gives -1.
bool Init(bool realDevice);
// Stops and frees every sound and closes the mixer.
void Shutdown();

// Observer for the headless harness: called for every PlaySound / StopSound with its result,
// and for every load with its path ("" from memory) and handle.
struct Observer {
  void (*onPlay)(int handle, int playType, int result) = nullptr;
  void (*onStop)(int handle, int result) = nullptr;
  void (*onLoad)(const char* path, int handle) = nullptr;
};
void SetObserver(const Observer& observer);

}  // namespace sound
