// The sound store behind the sound handles, shared by both backends (SDL2_mixer decodes and mixes).
// Internal to the platform: game code reaches it only through platform.h.
#pragma once

#include <cstddef>

namespace sound {

// Opens the mixer. With realDevice false it runs on SDL's dummy audio driver (no device, nothing
// heard) so the headless backend decodes exactly what the real game would. Gives false when no
// audio can be opened at all; the game then runs silent and every load gives -1.
bool Init(bool realDevice);
// Stops and frees every sound and closes the mixer.
void Shutdown();
// Called by the backend at every flip: plays of one sound between two flips start together.
void FrameShown();
// Holds every playing sound where it is (while the game waits in the background), or lets them
// go on from there.
void Pause(bool paused);
// The player's volume: the final mix times gain (0 to 1). At 1, the default, the mix is exactly
// what the limiter gives.
void SetMasterGain(double gain);

// Observer for the headless harness: called for every PlaySound / StopSound with its result,
// and for every load with its path ("" from memory) and handle.
struct Observer {
  void (*onPlay)(int handle, int playType, int result) = nullptr;
  void (*onStop)(int handle, int result) = nullptr;
  void (*onLoad)(const char* path, int handle) = nullptr;
};
void SetObserver(const Observer& observer);

// Test aids. How many of the sound's play buffers are sounding now (-1 for an invalid handle; a
// track has one), and an effect's decoded samples (nullptr for an invalid handle or a track), the
// same pointer for loads that share them.
int PlayingBuffers(int handle);
const void* DecodedSamples(int handle, unsigned* bytes);
// A track's file image, which its stream decodes while it plays (nullptr for an effect, a track
// that streams from its file, or an invalid handle).
const void* StreamedImage(int handle, unsigned* bytes);
// What a track streams from, the same pointer for loads that share it (nullptr for an effect or an
// invalid handle): *bytes, the bytes it reads; *fromFile, whether it reads them from its file.
const void* StreamedTrack(int handle, unsigned* bytes, bool* fromFile);
// How many times a track was started while another track (or the same one) was still sounding,
// since Init. The mixer streams one track at a time, so the game must never need two.
int TracksCutShort();
// Bytes held now: effects' decoded samples, and music file images held in memory (each shared load
// counted once; a track that streams from its file holds none).
void BytesHeld(size_t* effectSamples, size_t* musicFiles);

}  // namespace sound
