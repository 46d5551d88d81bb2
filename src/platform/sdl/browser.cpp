// The SDL backend's side of the web page: frame times and the continue offer's words for the page,
// and keys and fingers from the page's own controls, handed to the game as SDL events.
#include "platform/sdl/browser.h"

#ifdef __EMSCRIPTEN__

#include <SDL.h>
#include <emscripten.h>

#include "platform/platform.h"
#include "platform/sdl/input.h"

// The page defines these hooks (index.html); a page without them is left alone.
EM_JS(void, CallFrameHook, (int shown), {
  if (Module.onFrameFlipped) Module.onFrameFlipped(shown !== 0);
});
EM_JS(void, CallChoiceHook, (int shown), {
  if (Module.onChoiceShown) Module.onChoiceShown(shown !== 0);
});

namespace {

bool choiceShown = false;

}  // namespace

namespace browser {

void FrameFlipped(bool shown) { CallFrameHook(shown ? 1 : 0); }

void ChoiceShown(bool shown) {
  if (shown == choiceShown) return;
  choiceShown = shown;
  CallChoiceHook(shown ? 1 : 0);
}

}  // namespace browser

// Called by the page, between frames. The events wait in SDL's queue for the game's next message
// pump, as the browser's own keys do.
extern "C" {

// A tap of a key (SDL scancode) on one of the page's controls: pressed and released, which the game
// sees as held for one frame.
EMSCRIPTEN_KEEPALIVE void mm2_tap_key(int scancode) {
  if (scancode <= SDL_SCANCODE_UNKNOWN || scancode >= SDL_NUM_SCANCODES) return;
  SDL_Event e{};
  e.key.windowID = browser::kPageControlsWindow;
  e.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
  e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  SDL_PushEvent(&e);
  e.type = SDL_KEYUP;
  e.key.state = SDL_RELEASED;
  SDL_PushEvent(&e);
}

// A finger on the page: kind 0 down, 1 moved, 2 up; x and y in the game's pixels from the
// picture's top-left corner (outside the picture too).
EMSCRIPTEN_KEEPALIVE void mm2_finger(int kind, int finger, float x, float y) {
  static const Uint32 kTypes[] = {SDL_FINGERDOWN, SDL_FINGERMOTION, SDL_FINGERUP};
  if (kind < 0 || kind > 2) return;
  SDL_Event e{};
  e.tfinger.type = kTypes[kind];
  e.tfinger.timestamp = SDL_GetTicks();
  e.tfinger.touchId = sdl_input::kPageTouch;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x / kScreenWidth;
  e.tfinger.y = y / kScreenHeight;
  e.tfinger.pressure = 1.0f;
  SDL_PushEvent(&e);
}

}  // extern "C"

#else

namespace browser {

void FrameFlipped(bool) {}
void ChoiceShown(bool) {}

}  // namespace browser

#endif
