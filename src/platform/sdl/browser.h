// What the SDL backend tells the page around the game when it runs in a web browser, and what the
// page hands to it. Outside a browser each of these does nothing.
#pragma once

#include <SDL.h>

namespace browser {

// Whether the game runs in the web page, which has a pause button of its own for touch players.
#ifdef __EMSCRIPTEN__
constexpr bool kInPage = true;
#else
constexpr bool kInPage = false;
#endif

// Key presses the page's own controls hand in (the continue offer's words, the pause button)
// carry this window id: they are taps, not a keyboard.
constexpr Uint32 kPageControlsWindow = 0x6d6d32;
inline bool FromPageControls(const SDL_KeyboardEvent& key) { return key.windowID == kPageControlsWindow; }

// A flip: the page keeps its times for its frame-interval figures (shown: a picture went to the
// canvas).
void FrameFlipped(bool shown);
// Whether the game is asking for Y or N (its continue offer): the page shows the two words to tap.
void ChoiceShown(bool shown);

}  // namespace browser
