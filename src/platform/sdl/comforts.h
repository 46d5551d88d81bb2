// The real window's comforts around the game: the pause key, Escape that asks before it quits, the
// controls on screen, the volume, the settings kept between runs and the first start's hint. They
// hold the game by keeping it in its message pump and show themselves over the presented picture;
// the game's framebuffer, input and clocks never see them.
#pragma once

#include <SDL.h>

#include "platform/render/present.h"
#include "platform/render/render.h"

namespace comforts {

// Reads the settings (each bad line reported on standard error once) and sets the volume from
// them. Gives how the window opens: fullscreen or not, and its size when not (0: the game's own).
struct WindowStart {
  bool fullscreen = false;
  int width = 0, height = 0;
};
WindowStart Start();
// Writes the settings if they changed since they were last written.
void End();
// Called each frame and while the game is held: writes changed settings once they have stayed
// the same for a moment (a window being dragged larger changes them many times a second).
void Tick();

// A key press, a joypad button or a finger going down, from the window's events. True when a
// comfort took it; the game then never sees the press. A finger on a touch screen goes on from a
// hold, as Z or P does.
bool OnEvent(const SDL_Event& event);
// The window went fullscreen or back, or (when not fullscreen) took a new size.
void WindowChanged(bool fullscreen, int width, int height);

// The game waits while this holds: paused (P, Pause, the joypad's Start, F1) or asking whether
// to quit (the first Escape).
enum class Hold { None, Paused, Asking };
Hold CurrentHold();
inline bool Holding() { return CurrentHold() != Hold::None; }

// A panel over the picture, at window pixels.
struct Placed {
  const render::Panel* panel = nullptr;
  int x = 0, y = 0;
};
// Where the picture is in the window (window pixels) and how large its pixels are drawn (1 when
// the picture is shown smaller than itself).
struct Picture {
  render::Area area;
  int zoom;
};
// While the game is held: the controls (for touch, when the last press in the page was a
// finger's), or Escape's question.
Placed HoldPanel(const Picture& picture);
// Called at each flip: true while a panel shows over the playing picture (the volume bar for a
// moment after a change, else the first start's hint for its first seconds); *changed when it
// appeared, changed or went away since the last call.
bool PlayPanelDue(bool* changed);
// That panel, and where it goes (panel nullptr when none shows).
Placed PlayPanel(const Picture& picture);

}  // namespace comforts
