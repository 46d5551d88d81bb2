// morutemorute2-joypad-test: plays the real game (SDL backend, a real window) with SDL's virtual
// joypads and checks what the game makes of them. A raw joystick (two axes, a hat, ten buttons) is
// plugged in from the start: its button 1 starts the game on the title and turns each page of the
// first story; in stage 1 its stick moves the ship (not inside the dead zone), its hat moves it and
// button 1 shoots. It is pulled out while held, and a game controller is plugged in: picked up at
// once, its stick, d-pad and A button steer and shoot, its Start button pauses the game and goes
// on, until it is pulled out too. Run it in an X
// display of its own (the window takes the focus). Exit code 0 when every check holds.
// This file defines main itself: SDL must not rename it (it would on Windows).
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cstdio>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "desktop/desktop_kit.h"
#include "platform/platform.h"
#include "stage_kit/stage.h"
#include "story/dialogue.h"

namespace {

struct VirtualPad {
  SDL_Joystick* handle = nullptr;
  SDL_JoystickID id = -1;
};

VirtualPad Plug(SDL_JoystickType type, int axes, int buttons, int hats) {
  VirtualPad pad;
  const int index = SDL_JoystickAttachVirtual(type, axes, buttons, hats);
  if (index < 0) return pad;
  pad.handle = SDL_JoystickOpen(index);
  pad.id = pad.handle != nullptr ? SDL_JoystickInstanceID(pad.handle) : -1;
  return pad;
}

void Pull(VirtualPad& pad) {
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) != pad.id) continue;
    SDL_JoystickClose(pad.handle);
    SDL_JoystickDetachVirtual(i);
    break;
  }
  pad = VirtualPad{};
}

// One thing the test does and waits for: run is called every frame with the frames since the
// step began, until it gives true; a step that takes longer than its budget fails.
struct Step {
  std::string what;
  int budget;
  std::function<bool(int frame)> run;
};

int ActiveShots() {
  int n = 0;
  for (const auto& s : playerShots) n += s.active;
  return n;
}

}  // namespace

int main() {
  ChainStep scene{Scene::Title, 0};
  std::vector<std::string> failures;
  VirtualPad stick, controller;
  int x0 = 0, y0 = 0, presses = 0, shotsBefore = 0;
  Uint32 pausedAt = 0;
  std::thread resumer;

  // The raw joystick is there before the game starts.
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
    std::printf("FAIL: no joystick support: %s\n", SDL_GetError());
    return 1;
  }
  stick = Plug(SDL_JOYSTICK_TYPE_ARCADE_STICK, 2, 10, 1);
  if (stick.handle == nullptr) {
    std::printf("FAIL: cannot attach a virtual joystick: %s\n", SDL_GetError());
    return 1;
  }
  auto button = [](VirtualPad& p, int b, bool down) { SDL_JoystickSetVirtualButton(p.handle, b, down); };
  auto axes = [](VirtualPad& p, int x, int y) {
    SDL_JoystickSetVirtualAxis(p.handle, 0, static_cast<Sint16>(x));
    SDL_JoystickSetVirtualAxis(p.handle, 1, static_cast<Sint16>(y));
  };
  auto inStage = [&] { return scene.scene == Scene::Stage && scene.stage == 1; };
  auto mark = [&] { x0 = playerX, y0 = playerY; };
  // Leans the stick (or hat) for a few frames, then looks at what the game read and did.
  auto steer = [&](std::string what, std::function<void()> lean, std::function<bool()> moved) {
    return Step{std::move(what), 12, [=, &x0, &y0](int f) {
                  if (f == 0) x0 = playerX, y0 = playerY;
                  if (f == 0) lean();
                  return f >= 8 && moved();
                }};
  };
  const int pages = static_cast<int>(std::size(story1Pages));

  std::vector<Step> steps = {
      {"the window takes the focus", 300, [](int) {
         if (SDL_Window* w = SDL_GetWindowFromID(1)) SDL_SetWindowInputFocus(w);
         return SDL_GetKeyboardFocus() != nullptr;
       }},
      // Presses of one frame each, so the next scene never starts with the button held.
      {"button 1 on the title starts the game", 400, [&](int f) {
         button(stick, 0, scene.scene == Scene::Title && f > 150 && f % 10 == 0);
         return scene.scene == Scene::Story;
       }},
      {"button 1 turns each page of the first story, one a press", 60 * pages, [&](int f) {
         const bool press = scene.scene == Scene::Story && f % 8 == 4;
         presses += press ? 1 : 0;
         button(stick, 0, press);
         return inStage() && playerState == 0 && playerY == 400;
       }},
      steer("the stick right moves the ship right", [&] { axes(stick, 32767, 0); },
            [&] { return padNow == kPadRight && playerX > x0; }),
      steer("the stick left moves it left", [&] { axes(stick, -32768, 0); },
            [&] { return padNow == kPadLeft && playerX < x0; }),
      steer("the stick up moves it up", [&] { axes(stick, 0, -20000); },
            [&] { return padNow == kPadUp && playerY < y0; }),
      steer("the stick down and right moves it down and right", [&] { axes(stick, 20000, 20000); },
            [&] { return padNow == (kPadDown | kPadRight) && playerY > y0 && playerX > x0; }),
      steer("a stick leaning less than a third of the way is still", [&] { axes(stick, 8000, -8000); },
            [&] { return padNow == 0 && playerX == x0 && playerY == y0; }),
      steer("the hat left moves it left", [&] { axes(stick, 0, 0), SDL_JoystickSetVirtualHat(stick.handle, 0, SDL_HAT_LEFT); },
            [&] { return padNow == kPadLeft && playerX < x0; }),
      {"button 1 shoots", 30, [&](int f) {
         if (f == 0) SDL_JoystickSetVirtualHat(stick.handle, 0, SDL_HAT_CENTERED), shotsBefore = ActiveShots();
         button(stick, 0, true);
         return (padNow & kPadShot) != 0 && ActiveShots() > shotsBefore;
       }},
      {"pulled out while held, the joystick lets go of everything", 30, [&](int f) {
         if (f == 0) axes(stick, 32767, 0);
         if (f == 3) Pull(stick), mark();
         return f > 6 && padNow == 0 && playerX == x0;
       }},
      {"a game controller plugged in while the game runs is picked up", 60, [&](int f) {
         if (f == 0) controller = Plug(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
         if (f == 5) axes(controller, -32768, 0), mark();
         return f > 10 && padNow == kPadLeft && playerX < x0;
       }},
      steer("its d-pad up moves the ship up", [&] {
              axes(controller, 0, 0);
              SDL_JoystickSetVirtualButton(controller.handle, SDL_CONTROLLER_BUTTON_DPAD_UP, 1);
            },
            [&] { return padNow == kPadUp && playerY < y0; }),
      {"its A button shoots", 30, [&](int f) {
         if (f == 0) SDL_JoystickSetVirtualButton(controller.handle, SDL_CONTROLLER_BUTTON_DPAD_UP, 0);
         if (f == 0) shotsBefore = ActiveShots();
         button(controller, SDL_CONTROLLER_BUTTON_A, true);
         return padNow == kPadShot && ActiveShots() > shotsBefore;
       }},
      {"its Start button pauses the game (no frame) until pressed again", 2, [&](int f) {
         if (f == 0) {
           button(controller, SDL_CONTROLLER_BUTTON_A, false);
           return false;
         }
         if (f == 1) {
           // Pressed and let go now; pressed again half a second later, from another thread,
           // while the game waits in its message pump.
           pausedAt = SDL_GetTicks();
           button(controller, SDL_CONTROLLER_BUTTON_START, true);
           resumer = std::thread([&] {
             SDL_Delay(60);
             button(controller, SDL_CONTROLLER_BUTTON_START, false);
             SDL_Delay(500);
             button(controller, SDL_CONTROLLER_BUTTON_START, true);
             SDL_Delay(60);
             button(controller, SDL_CONTROLLER_BUTTON_START, false);
           });
           return false;
         }
         return SDL_GetTicks() - pausedAt >= 500;  // the very next frame came after the pause
       }},
      {"pulled out, the controller lets go too", 30, [&](int f) {
         if (f == 0 && resumer.joinable()) resumer.join();
         if (f == 0) axes(controller, 0, 32767);
         if (f == 3) Pull(controller), mark();
         return f > 6 && padNow == 0 && playerY == y0;
       }},
  };

  size_t at = 0;
  int stepFrame = 0;
  bool quitting = false;
  desktop::SetFrameHook([&](int) {
    if (energy < 5) energy = 5;  // no enemy may end the test early
    if (at < steps.size()) {
      Step& s = steps[at];
      if (s.run(stepFrame++)) {
        std::printf("ok: %s\n", s.what.c_str());
        ++at;
        stepFrame = 0;
      } else if (stepFrame > s.budget) {
        failures.push_back(s.what + " (not within " + std::to_string(s.budget) + " frames)");
        at = steps.size();
      }
    }
    if (at >= steps.size() && !quitting) {
      // Escape twice: the real window asks at the first and quits at the second.
      quitting = true;
      desktop::HoldKey(SDL_SCANCODE_ESCAPE, true);
      desktop::HoldKey(SDL_SCANCODE_ESCAPE, false);
      desktop::HoldKey(SDL_SCANCODE_ESCAPE, true);
    }
  });

  // The scene chain as the game runs it, with the scene known to the hook.
  if (StartUp() == -1) {
    std::printf("FAIL: the game cannot start\n");
    return 1;
  }
  while (scene.scene != Scene::End) scene = NextScene(scene, RunScene(scene));
  PlatformEnd();

  if (failures.empty() && at == steps.size() && presses != pages) {
    failures.push_back("the story took " + std::to_string(presses) + " presses for " + std::to_string(pages) + " pages");
  }
  if (failures.empty() && at < steps.size()) failures.push_back(steps[at].what + " (the game ended first)");
  for (const std::string& f : failures) std::printf("FAIL: %s\n", f.c_str());
  if (!failures.empty()) return 1;
  std::printf("joypad: all %zu steps passed\n", steps.size());
  return 0;
}
