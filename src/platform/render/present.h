// Putting the framebuffer into a window's pixels: where it goes in a window of any size, and one
// copy of only what changed since the last time. Internal to the platform; the SDL backend uses it
// at each flip, tests check it on plain memory.
#pragma once

#include <cstdint>

namespace render {

// The framebuffer's place in a window: scaled by the largest whole multiple that fits (at least 1),
// centred. In a window smaller than the frame, x or y is negative and the frame is cut at the edges.
struct Placement {
  int x = 0, y = 0;
  int scale = 1;
  bool operator==(const Placement& o) const { return x == o.x && y == o.y && scale == o.scale; }
  bool operator!=(const Placement& o) const { return !(*this == o); }
};
Placement PlaceInWindow(int windowWidth, int windowHeight);
// True when the placed frame covers every pixel of the window (no black border to fill).
bool CoversWindow(Placement p, int windowWidth, int windowHeight);

struct Area {
  int x, y, w, h;
};

// A window narrower or lower than the frame shows all of it smaller: the largest rectangle of the
// frame's shape that fits, centred (empty for an empty window). False, and into left alone, when
// the frame fits at its own size or larger (PlaceInWindow then).
bool ShrinkToWindow(int windowWidth, int windowHeight, Area* into);

// A window's pixels as 32-bit 0x00RRGGBB words; pitch in bytes.
struct Target {
  uint32_t* pixels;
  int pitch;
  int width, height;
};


// Copies the framebuffer into the target at the placement, nearest neighbour, clipped to the
// target: only what was drawn since the last copy (all of it when `all`), and of that only the
// pieces of rows that differ from what the target holds. Gives false when nothing needed writing, else true
// and the target's area that was written.
bool CopyChanged(const Target& target, Placement p, bool all, Area* written);

// Copies all of the framebuffer into the target at the placement, clipped to the target, for a
// picture made aside from the window (the window as it will be at another size). What is recorded
// as changed since the window was last shown stays as it is.
void CopyAll(const Target& target, Placement p);

}  // namespace render
