// The software framebuffer both backends draw into, and the image store behind the image handles.
// Internal to the platform: game code reaches it only through platform.h.
//
// render/ itself defines these platform.h operations for both backends: SetDrawTarget, ClearScreen,
// LoadImage, DeleteImage, GetImageSize, DrawImage, DrawImageRotated, DrawLine, DrawText,
// DrawTextFormat. A backend only calls Init/Shutdown and shows Pixels() at each flip.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace render {

// Makes the 385 x 450 framebuffer (black) and an empty image store. Safe to call again.
// Drawing before Init initialises on first use, so a scene run without PlatformInit cannot crash.
void Init();
// Frees every image and the framebuffer.
void Shutdown();
// 385 x 450 pixels, 0x00RRGGBB, row by row, as the drawing calls so far make them. Valid between
// Init and Shutdown.
const uint32_t* Pixels();
// The end of a frame, at each flip: the frame is made in full. True when it repeats the frame
// before call for call, so that its pixels were already there and none changed.
bool EndFrame();

// The widest and tallest picture decoded: several times the window, and its pixels decode into
// 16 MiB at most. A header that declares more is refused before anything is decoded.
constexpr uint32_t kMostPictureSide = 2048;

// Decodes a PNG file image (as LoadImage reads it from disk) into a new image handle, or -1 with
// *problem, when given, saying in plain words why. The handle is the image's own: nothing is
// shared with LoadImage's loads of the same file.
int LoadImageFromMemory(const void* file, size_t size, std::string* problem = nullptr);

// Bytes held now: decoded pictures (each shared load counted once), their cached turned copies,
// and the framebuffer.
void BytesHeld(size_t* pictures, size_t* turnedCopies, size_t* framebuffer);

// Reads and decodes a picture file the way LoadImage does, without making a handle or reporting a
// load: its pixels as 0x00RRGGBB (black where it is see-through). False when it cannot be read.
bool ReadPicture(const char* gamePath, int* width, int* height, std::vector<uint32_t>* pixels);

// Writes the framebuffer as a PNG file (host path). False on failure.
bool SavePng(const char* hostFile);

// What the game asked to draw or load, for the headless harness's records. Every call is reported
// as the game made it, whether or not its handle was valid.
struct DrawEvent {
  enum Kind { Image, Rotated, Line, Text, Clear } kind;
  int handle;        // image handle (Image, Rotated), colour (Line, Text)
  int x, y;          // as given (Line: first point)
  int x2, y2;        // Line: second point
  double scale;      // Rotated
  double angle;      // Rotated, radians
  int mirror;        // Rotated
  const char* text;  // Text: UTF-8 after formatting; valid only during the call
};
struct Observer {
  void (*onDraw)(const DrawEvent& event) = nullptr;
  void (*onLoad)(const char* gamePath, int handle) = nullptr;  // path as the game wrote it
};
void SetObserver(const Observer& observer);

// Off: every drawing call still checks its handle, gives its result and is reported, but leaves
// the pixels alone (ClearScreen still clears). For runs that only look at the play state.
void SetDrawPixels(bool on);

// Width in pixels that DrawText gives a UTF-8 string: 8 per half-width character, 16 per
// full-width one (so a line's width is its Shift-JIS byte count times 8).
int TextWidth(const char* utf8);
// True when the baked font has a glyph for the code point.
bool HasGlyph(uint32_t codePoint);

// What a window shows while the game waits in the background: the framebuffer dimmed, with
// "PAUSE" in double-size letters over its middle, written to out (385 x 450 pixels). The
// framebuffer itself is left as it is.
void MakePausePicture(uint32_t* out);

// What the real window shows over the picture (the controls, a question, the volume): a small
// picture of its own, white text on a dark ground, never drawn into the framebuffer.
struct Panel {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, row by row
};
constexpr uint32_t kPanelBackground = 0x101010;
constexpr int kPanelMargin = 6;  // pixels around the text, at zoom 1
// Lines of text, one under the other, each dot of the font zoom x zoom pixels.
void MakePanel(const char* const* lines, int count, int zoom, Panel* out);
// "Volume" and a bar of `steps` cells lit up to level ("Mute" and the bar greyed while muted).
void MakeVolumePanel(int level, int steps, bool mute, int zoom, Panel* out);

}  // namespace render
