// The test-only programs' hook and input. The hook sits between the game and the backend's
// FlipScreen: these programs are linked with --wrap for FlipScreen's symbol, so the shipped game
// has no hook at all.
#include "desktop/desktop_kit.h"

#include <SDL.h>

#include <string>
#include <utility>

#include "platform/platform.h"
#include "stage_kit/stage.h"

namespace {

std::function<void(int)> frameHook;
int framesShown = 0;
bool held[SDL_NUM_SCANCODES];

}  // namespace

// The linker sends the game's calls of FlipScreen (mangled _Z10FlipScreenv) here, and this
// wrapper on to the backend.
extern "C" int __real__Z10FlipScreenv();
extern "C" int __wrap__Z10FlipScreenv() {
  const int result = __real__Z10FlipScreenv();
  ++framesShown;
  if (frameHook) frameHook(framesShown);
  return result;
}

namespace desktop {

void SetFrameHook(std::function<void(int frame)> hook) { frameHook = std::move(hook); }

void HoldKey(int sdlScancode, bool down) {
  if (sdlScancode <= 0 || sdlScancode >= SDL_NUM_SCANCODES || held[sdlScancode] == down) return;
  held[sdlScancode] = down;
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = static_cast<SDL_Scancode>(sdlScancode);
  e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
  SDL_PushEvent(&e);
}

void HoldPad(int padBits) {
  HoldKey(SDL_SCANCODE_DOWN, (padBits & kPadDown) != 0);
  HoldKey(SDL_SCANCODE_LEFT, (padBits & kPadLeft) != 0);
  HoldKey(SDL_SCANCODE_RIGHT, (padBits & kPadRight) != 0);
  HoldKey(SDL_SCANCODE_UP, (padBits & kPadUp) != 0);
  HoldKey(SDL_SCANCODE_Z, (padBits & kPadShot) != 0);
}

bool SceneFromName(const char* name, ChainStep* step) {
  ChainStep all[] = {{Scene::Title, 0}, {Scene::Ending, 0}, {Scene::Story, 1}, {Scene::Story, 2}, {Scene::Story, 3},
                     {Scene::Story, 4}, {Scene::Story, 5}, {Scene::Stage, 1}, {Scene::Stage, 2}, {Scene::Stage, 3},
                     {Scene::Stage, 4}, {Scene::Stage, 5}};
  for (const ChainStep& s : all) {
    if (std::string(SceneName(s)) == name) {
      *step = s;
      return true;
    }
  }
  return false;
}

}  // namespace desktop
