// The SDL backend's dealings with the display itself: whether SDL found a display to open a window
// on, and what happens when the display goes away while the game runs.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

namespace sdl_display {

struct Display_;  // Xlib's display, kept out of the game's names

// Before SDL's video starts: leaves out of SDL's tries a driver that cannot connect and would
// print a line of its own on standard error (Wayland without a runtime folder). Only when the
// user named no driver in SDL_VIDEODRIVER.
void SkipDriversThatCannotConnect();

// What the environment says about displays, for a message: "DISPLAY is \":7\"", "DISPLAY is not set".
std::string DisplayVariables();

// After SDL's video has started: empty when windows can be shown, else why not. SDL falls back
// on its own to a driver without windows (offscreen, dummy) when no display answers; that counts
// as no display unless SDL_VIDEODRIVER in the environment names that driver.
std::string WhyNoWindow();

// Watches the window's X display, where there is one: when the X server goes away, a line goes to
// standard error and onLost is called (once), instead of Xlib ending the program from inside
// whatever call noticed. Nothing happens on other systems.
void WatchForLoss(SDL_Window* window, void (*onLost)());

// Where the window system allows it (X11): the window's own background is black, and when the
// window changes size the system keeps what it shows centred until the game shows the next
// picture, rather than leaving it in a corner or clearing it. Gives true when the system fills
// whatever the game has not sent with black by itself (the bars around the picture need not be
// sent), false where nothing changed.
bool BlackBehindWindow(SDL_Window* window);

// Fullscreen asked of the window manager itself (X11 under a manager that offers it), without
// SDL's way, which waits for the manager's answer (a round trip to the X server, then 10 ms sleeps
// until the window has moved or changed size, up to 100 ms) and may take the window's old size
// for its new one meanwhile. The window then changes size when the manager has made it so, as a
// resize made by the player would. Gives false where it cannot be done so (nothing is sent).
// Before the window is shown, the fullscreen state goes with the window when the manager takes it.
// SDL is not told: its own idea of the window stays windowed.
bool AskFullscreen(SDL_Window* window, bool fullscreen);

// Where the window system allows it (X11), for a change of size the game asks for itself
// (fullscreen or back): the picture as it is to look at the new size (0x00RRGGBB words, pitch in
// bytes; black outside `lit`, which alone is sent) becomes the window's background, and the window
// lets go of what it shows whenever it changes size. The X server then paints the whole window
// from that picture the moment the window manager gives it the new size, before the game has had
// time to show anything there (the window would show black meanwhile, or the old picture in its
// middle). Gives false where nothing changed. Kept until PictureBehindDone.
bool PictureBehindNextSize(SDL_Window* window, const uint32_t* pixels, int pitch, int width, int height,
                           const SDL_Rect& lit);
// The game has shown its own picture at the new size (or the size did not come): the window's
// background is black again and keeps the picture centred on a change of size (as after
// BlackBehindWindow), and the picture behind is let go.
void PictureBehindDone(SDL_Window* window);

// Whether AskFullscreen can be used for this window.
bool CanAskFullscreen(SDL_Window* window);

// The window's connection to its X server, for a wait that wakes when the server sends something.
struct Connection {
  int fd = -1;  // readable when the server has sent something (an event); -1: no X server
  Display_* display = nullptr;
  int (*eventsQueued)(Display_*, int) = nullptr;
  // Events already read from the server that SDL has not taken yet (no trip to the server).
  bool Queued() const { return eventsQueued != nullptr && eventsQueued(display, 0) > 0; }
};
Connection ConnectionOf(SDL_Window* window);

}  // namespace sdl_display
