// morutemorute2-aided: the real game (SDL window, sound device, keyboard events) started at any
// scene, with test aids: energy topped up, a simple player, a jump of the stage clock and a time
// limit per scene. For scripts that must hear or watch a part of the game without playing up to
// it (scripts/audio-check). A test program: never installed or packaged.
// This file defines main itself: SDL must not rename it (it would on Windows).
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "desktop/desktop_kit.h"
#include "platform/platform.h"
#include "stage_kit/stage.h"
#include "support/aim.h"

namespace {

const char kUsage[] =
    "usage: morutemorute2-aided [--god] [--bot] [--raise-best N] [[--jump FROM:TO] SCENE[:SECONDS]]...\n"
    "  runs each SCENE (title, story1..story5, stage1..stage5, ending) in turn in the real window;\n"
    "  with :SECONDS, presses Escape (twice) that many seconds into the scene to go on to the next one\n"
    "  --god        energy back to 5 after every frame\n"
    "  --bot        in the stages, holds the shot and keeps under the boss\n"
    "  --jump F:T   in the stage named next, once its clock reaches F it jumps to T\n"
    "  --raise-best N  the best score rises to N at the 60th frame, as a game over would raise it\n"
    "Prints `SCENE boss down after S s` when a stage's boss falls, `SCENE result R after S s`\n"
    "as each scene ends (seconds since the start).\n";

struct Leg {
  ChainStep step{Scene::Title, 0};
  int seconds = 0;  // 0: until the scene ends by itself
  int jumpFrom = -1, jumpTo = -1;
};

struct Options {
  bool god = false, bot = false;
  int raiseBest = -1;
  std::vector<Leg> legs;
};

bool ParseOptions(int argc, char** argv, Options& o) {
  Leg next;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--god") {
      o.god = true;
    } else if (arg == "--bot") {
      o.bot = true;
    } else if (arg == "--raise-best" && i + 1 < argc) {
      o.raiseBest = std::atoi(argv[++i]);
    } else if (arg == "--jump" && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%d:%d", &next.jumpFrom, &next.jumpTo) != 2) return false;
    } else {
      Leg leg = next;
      next = Leg{};
      const size_t colon = arg.find(':');
      if (colon != std::string::npos) leg.seconds = std::atoi(arg.c_str() + colon + 1);
      if (!desktop::SceneFromName(arg.substr(0, colon).c_str(), &leg.step)) return false;
      o.legs.push_back(leg);
    }
  }
  return !o.legs.empty();
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, o)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (StartUp() == -1) return 1;
  ChainStep step{Scene::Title, 0};
  Leg leg;
  Uint32 legStart = 0;
  const Uint32 start = SDL_GetTicks();
  bool jumped = false, bossDown = false, leaving = false;
  desktop::SetFrameHook([&](int frame) {
    const bool inStage = step.scene == Scene::Stage;
    if (o.god && energy < 5) energy = 5;
    if (frame == 60 && o.raiseBest > hiScore) hiScore = o.raiseBest;
    if (inStage && !jumped && leg.jumpFrom >= 0 && stageSeconds >= leg.jumpFrom) {
      stageSeconds = leg.jumpTo;
      jumped = true;
    }
    if (inStage && !bossDown && bossPhase == 4) {
      std::printf("%s boss down after %.1f s\n", SceneName(step), (SDL_GetTicks() - start) / 1000.0);
      bossDown = true;
    }
    if (o.bot) desktop::HoldPad(inStage ? AimPad(frame) : 0);
    if (!leaving && leg.seconds > 0 && SDL_GetTicks() - legStart >= static_cast<Uint32>(leg.seconds) * 1000u) {
      leaving = true;
      // The real window asks at the first Escape and quits at the second (pressed once a leg: a
      // third would ask again).
      desktop::HoldKey(SDL_SCANCODE_ESCAPE, true);
      desktop::HoldKey(SDL_SCANCODE_ESCAPE, false);
      desktop::HoldKey(SDL_SCANCODE_ESCAPE, true);
    }
  });
  for (const Leg& next : o.legs) {
    leg = next;
    step = leg.step;
    legStart = SDL_GetTicks();
    jumped = bossDown = leaving = false;
    if (step.scene == Scene::Stage) {
      score = 0;
      energy = 5;
    }
    const int result = RunScene(step);
    std::printf("%s result %d after %.1f s\n", SceneName(step), result, (SDL_GetTicks() - start) / 1000.0);
    std::fflush(stdout);
    desktop::HoldPad(0);
    desktop::HoldKey(SDL_SCANCODE_ESCAPE, false);
    if (result == -1 && (leg.seconds == 0 || ProcessMessage() == -1)) break;  // the window was closed
  }
  PlatformEnd();
  return 0;
}
