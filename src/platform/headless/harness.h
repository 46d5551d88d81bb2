// The headless harness: what tests, the runner and benchmarks use to drive scenes in virtual time.
// Only tests/tools/bench include this; game code never does.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/render/render.h"

namespace harness {

// What the game drew in the current frame (cleared after each flip's hook has run). Every draw
// call is recorded as the game made it, also those given an invalid handle (which draw nothing):
// the render layer's report of it, with the text kept.
struct DrawRecord : render::DrawEvent {
  std::string text;  // Text: the UTF-8 string after formatting
};

struct LoadRecord {
  enum Kind { Image, Sound, SoundFromMemory } kind;
  std::string path;  // as the game wrote it (backslashes kept); empty for SoundFromMemory
  int handle;        // -1 when the load failed
  int frame;         // flips so far when it was loaded
};

struct SoundRecord {
  enum Kind { Play, Stop } kind;
  int handle;
  int playType;  // Play only
  int result;    // what the call returned
  int frame;
};

// Called at each FlipScreen as the frame is shown, before the flip's wait, with the flip count so
// far (1 for the first flip). It may read and change game globals, set input for the next frame,
// close the window and read the framebuffer and the frame's draw records.
using FrameHook = std::function<void(int frame)>;

// Puts the platform back to its start: window open, no input, clock at its start, records empty,
// no hooks, no frame limit, draws recorded and drawn, PlatformInit succeeding, no best-score file.
// Loaded images and sounds stay (PlatformEnd frees them). Game globals and the random generator
// are not touched.
void Reset();
void SetFrameHook(FrameHook hook);

// Called after every image or sound load (from a file or from memory), with its record, once the
// record is in Loads(). It may close the window or set input, as a frame hook may.
using LoadHook = std::function<void(const LoadRecord& load)>;
void SetLoadHook(LoadHook hook);

void SetPad(int bits);                   // joypad bits held from now on (folded with the keys)
void SetKey(int scanCode, bool down);    // DirectInput scan code
void ReleaseAllKeys();
void CloseWindow();                      // ProcessMessage gives -1 from now on
// Closes the window by itself at the given flip (after that flip's hook), so a scene that would
// otherwise run for ever ends. 0 (the default after Reset) means never.
void SetMaxFrames(int frames);
bool WindowClosed();
void SetInitFails(bool fails);           // PlatformInit gives -1
// The file KeepBestScore reads the best score from and writes its rises to, as the real game's
// does ("", the default after Reset: none, and the best score starts where the game sets it).
void SetBestScoreFile(const std::string& path);

int FlipCount();
// Virtual time: starts at 0, when the first frame begins. A flip shows the frame at once and then
// moves the clock to 1000/60 ms after the frame began, unless the frame already took longer;
// WaitUntilMs moves it to its deadline, where the next frame begins; WaitMs moves it on by its
// milliseconds. Nothing else moves it.
double VirtualTimeMs();
// The wall-clock second at virtual time 0.
void SetWallClockBase(long long seconds);

void SetRecordDraws(bool on);            // default on
// Default on. Off: draw calls keep their results and records but leave the framebuffer alone,
// for long runs that only look at the play state and the records.
void SetDrawPixels(bool on);
const std::vector<DrawRecord>& FrameDraws();
const std::vector<LoadRecord>& Loads();
const std::vector<SoundRecord>& Sounds();
// How many times a piece of music was started while another was still playing (since
// PlatformInit): the mixer streams one at a time, so the game must never need two.
int TracksCutShort();
// What the platform holds now, in bytes.
struct HeldMemory {
  size_t effectSamples;  // effects, decoded whole
  size_t musicFiles;     // music file images, decoded while they play
  size_t pictures;       // decoded pictures
  size_t turnedCopies;   // cached turned copies of pictures
  size_t framebuffer;
};
HeldMemory Held();
// A field of the process's /proc/self/status in KiB ("VmRSS:" resident now, "VmHWM:" at the
// peak), or -1 where there is none.
long StatusKiB(const char* field);
// Lines given to ShowMessageBox ("caption: text").
const std::vector<std::string>& MessageBoxes();
void ClearRecords();

// Path of the file that an image handle was loaded from ("" if unknown).
std::string ImagePath(int handle);

// The framebuffer as 0xRRGGBB pixels, 385 x 450, row by row.
const uint32_t* Framebuffer();
bool SaveFramebufferPng(const std::string& file);

}  // namespace harness
