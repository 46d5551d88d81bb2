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
// Holds every playing sound where it is (while the game waits in the background), or lets them
// go on from there.
void Pause(bool paused);

// Observer for the headless harness: called for every PlaySound / StopSound with its result,
// and for every load with its path ("" from memory) and handle.
struct Observer {
  void (*onPlay)(int handle, int playType, int result) = nullptr;
  void (*onStop)(int handle, int result) = nullptr;
  void (*onLoad)(const char* path, int handle) = nullptr;
};
void SetObserver(const Observer& observer);

// Test aids. How many of the sound's play buffers are sounding now (-1 for an invalid handle), and
// its decoded samples (nullptr for an invalid handle), the same pointer for loads that share them.
int PlayingBuffers(int handle);
const void* DecodedSamples(int handle, unsigned* bytes);

}  // namespace sound
