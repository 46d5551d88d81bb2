// The real window's comforts: what each comfort key does, the panels shown over the picture, and
// the settings file behind the volume and the window.
#include "platform/sdl/comforts.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/common/background_writes.h"
#include "platform/common/settings.h"
#include "platform/common/sound.h"
#include "platform/common/store.h"
#include "platform/sdl/browser.h"
#include "platform/sdl/input.h"

namespace comforts {
namespace {

constexpr Uint32 kVolumeShownMs = 1000;
constexpr Uint32 kHintShownMs = 5000;
constexpr Uint32 kSettingsQuietMs = 500;  // settings are written once they stay the same this long

// The controls, as the pause shows them (and F1 opens).
const char* const kControls[] = {
    "Arrows   move",
    "Z        shoot, next page",
    "P        pause, go on",
    "Esc      quit (asks first)",
    "F11      fullscreen",
    "- +      volume",
    "M        mute",
};
const char* const kQuestion[] = {"Esc: quit   Z or P: go on"};
const char* const kHint[] = {"F1: controls"};
// The same for a player on a touch screen in the web page, whose pause is the page's button in
// its top left corner.
const char* const kTouchControls[] = {
    "Drag     move",
    "Touch    shoot, next page",
    "II       pause (top left)",
    "Tap      go on",
};
const char* const kTouchHint[] = {"II (top left): controls"};

// A panel made at a zoom from some lines, made again when either changes.
struct MadePanel {
  render::Panel panel;
  int zoom = 0;
  const char* const* lines = nullptr;
};

struct State {
  settings::Settings kept;     // as the file holds them (or would, once written)
  settings::Settings current;  // as they are now
  std::string file;
  bool fileMissing = false;  // the first start: written even with nothing changed
  bool changed = false;
  Uint32 changedAt = 0;
  // Whether a write has failed and said so (once a run); shared with a write still waiting to run.
  std::shared_ptr<std::atomic<bool>> complained = std::make_shared<std::atomic<bool>>(false);

  Hold hold = Hold::None;
  Uint32 volumeShownAt = 0;
  bool volumeShown = false;
  bool hint = false;
  Uint32 hintFrom = 0;
  // The last press was a finger's on the page (rather than a key's): the panels speak of touch.
  bool touchPlayer = false;
  int lastPlayVersion = 0;
  int playVersion = 0;  // counts changes of the panel over the playing picture (volume, hint)

  MadePanel controls, question, hintPanel;
  // The volume bar, made again when the zoom or the volume changes.
  render::Panel volume;
  int volumeZoom = 0, volumeVersion = -1;
};

State& S() {
  static State s;
  return s;
}

void ApplyVolume() {
  const settings::Settings& c = S().current;
  // Ten steps of loudness: the square of the share makes each step sound about as large.
  const double share = static_cast<double>(c.volume) / settings::kVolumeSteps;
  sound::SetMasterGain(c.mute ? 0.0 : share * share);
}

void Changed() {
  State& s = S();
  s.changed = s.fileMissing || s.current != s.kept;
  s.changedAt = SDL_GetTicks();
}

// The settings as they are now, written on the file writer's thread. Taken as kept from here on:
// a write that fails says so once, and the game plays on.
void WriteSettings() {
  State& s = S();
  s.changed = false;
  if (s.file.empty()) return;
  s.kept = s.current;
  s.fileMissing = false;
  background_writes::Post(background_writes::Slot::Settings, [file = s.file, next = s.current, complained = s.complained] {
    std::string why;
    const store::Write result = store::Update(
        file, settings::kMostBytes,
        [&next](store::Read, const std::string&, std::string* text) {
          *text = settings::Format(next);
          return true;
        },
        &why);
    if (result != store::Write::Written && !complained->exchange(true)) {
      std::fprintf(stderr, "morutemorute2: the settings cannot be kept in %s (%s); the game plays on\n",
                   file.c_str(), why.c_str());
      std::fflush(stderr);
    }
  });
}

void ShowVolume() {
  State& s = S();
  s.volumeShown = true;
  s.volumeShownAt = SDL_GetTicks();
  ++s.playVersion;
  ApplyVolume();
  Changed();
}

void StepVolume(int by) {
  settings::Settings& c = S().current;
  c.volume = std::clamp(c.volume + by, 0, settings::kVolumeSteps);
  c.mute = false;
  ShowVolume();
}

bool IsKey(const SDL_Keysym& k, SDL_Keycode a, SDL_Keycode b = SDLK_UNKNOWN) {
  return k.sym == a || (b != SDLK_UNKNOWN && k.sym == b);
}

bool OnKeyDown(const SDL_Keysym& k) {
  State& s = S();
  const bool plain = (k.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) == 0;
  if (k.scancode == SDL_SCANCODE_ESCAPE) {
    if (s.hold == Hold::Asking) {
      s.hold = Hold::None;
      return false;  // the second Escape: the game sees it and quits as it always has
    }
    s.hold = Hold::Asking;
    return true;
  }
  if (k.scancode == SDL_SCANCODE_PAUSE || k.scancode == SDL_SCANCODE_F1 || (plain && IsKey(k, SDLK_p))) {
    s.hold = s.hold == Hold::None ? Hold::Paused : Hold::None;
    return true;
  }
  if (plain && IsKey(k, SDLK_z) && s.hold == Hold::Asking) {
    s.hold = Hold::None;
    return true;
  }
  if (plain && IsKey(k, SDLK_m)) {
    s.current.mute = !s.current.mute;
    ShowVolume();
    return true;
  }
  if (IsKey(k, SDLK_MINUS, SDLK_KP_MINUS)) {
    StepVolume(-1);
    return true;
  }
  if (IsKey(k, SDLK_PLUS, SDLK_KP_PLUS) || IsKey(k, SDLK_EQUALS)) {
    StepVolume(+1);
    return true;
  }
  return false;
}

template <size_t N>
const render::Panel& Made(MadePanel& made, int zoom, const char* const (&lines)[N]) {
  if (made.zoom != zoom || made.lines != lines) {
    render::MakePanel(lines, static_cast<int>(N), zoom, &made.panel);
    made.zoom = zoom;
    made.lines = lines;
  }
  return made.panel;
}

// A finger (true) or a key (false) went down: the panels speak of what the player last used. Only
// the page has a pause to tap.
void NoteTouch(bool touch) {
  State& s = S();
  if (!browser::kInPage || touch == s.touchPlayer) return;
  s.touchPlayer = touch;
  if (s.hint) ++s.playVersion;  // the hint shown changes with it
}

// A panel centred across the picture, its top at `top` (a share of the picture's height in
// 1/450), kept inside the picture where it fits.
Placed Centred(const render::Panel& panel, const Picture& p, int top) {
  Placed placed;
  placed.panel = &panel;
  placed.x = p.area.x + (p.area.w - panel.width) / 2;
  const int bottom = p.area.y + p.area.h - panel.height;
  placed.y = std::max(p.area.y, std::min(p.area.y + p.area.h * top / 450, bottom));
  return placed;
}

}  // namespace

WindowStart Start() {
  State& s = S();
  s = State{};
  s.file = store::FileIn(store::Kind::Config, "settings");
  std::string text, why;
  const store::Read read = s.file.empty() ? store::Read::Missing : store::ReadFile(s.file, settings::kMostBytes, &text, &why);
  if (read == store::Read::Ok) {
    std::vector<std::string> problems;
    settings::Parse(text, &s.current, &problems);
    for (const std::string& problem : problems) {
      std::fprintf(stderr, "morutemorute2: %s %s (left out)\n", s.file.c_str(), problem.c_str());
    }
    s.kept = s.current;
  } else {
    if (read != store::Read::Missing) {
      if (read == store::Read::TooLarge) why = "too large";
      std::fprintf(stderr, "morutemorute2: the settings in %s cannot be read (%s); the game's own are used\n",
                   s.file.c_str(), why.c_str());
    }
    // The first start: the hint shows, and the settings file is written so that it shows once.
    s.hint = s.fileMissing = read == store::Read::Missing;
    s.hintFrom = SDL_GetTicks();
    if (s.hint) ++s.playVersion;
    s.changed = true;
    s.changedAt = s.hintFrom;
  }
  std::fflush(stderr);
  ApplyVolume();
  return WindowStart{s.current.fullscreen, s.current.width, s.current.height};
}

void End() {
  if (S().changed) WriteSettings();
  S().hold = Hold::None;
}

void Tick() {
  State& s = S();
  if (s.changed && SDL_GetTicks() - s.changedAt >= kSettingsQuietMs) WriteSettings();
}

bool OnEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
      if (e.key.repeat != 0) {
        // A held key repeating: a held volume key goes on stepping; a held Escape asks only once.
        return e.key.keysym.scancode == SDL_SCANCODE_ESCAPE ? S().hold == Hold::Asking : false;
      }
      if (!browser::FromPageControls(e.key)) NoteTouch(false);
      return OnKeyDown(e.key.keysym);
    case SDL_CONTROLLERBUTTONDOWN:
      if (e.cbutton.button != SDL_CONTROLLER_BUTTON_START) return false;
      S().hold = S().hold == Hold::None ? Hold::Paused : Hold::None;
      return true;
    case SDL_FINGERDOWN:
      if (!sdl_input::IsTouchScreen(e.tfinger.touchId)) return false;
      NoteTouch(true);
      if (S().hold == Hold::None) return false;
      S().hold = Hold::None;  // a tap goes on, as Z or P does
      return true;
    default:
      return false;
  }
}

void WindowChanged(bool fullscreen, int width, int height) {
  settings::Settings& c = S().current;
  c.fullscreen = fullscreen;
  if (!fullscreen && width >= settings::kSmallestSide && height >= settings::kSmallestSide &&
      width <= settings::kLargestSide && height <= settings::kLargestSide) {
    c.width = width;
    c.height = height;
  }
  Changed();
}

Hold CurrentHold() { return S().hold; }

Placed HoldPanel(const Picture& p) {
  State& s = S();
  if (s.hold == Hold::Asking) return Centred(Made(s.question, p.zoom, kQuestion), p, 256);
  if (s.touchPlayer) return Centred(Made(s.controls, p.zoom, kTouchControls), p, 256);
  return Centred(Made(s.controls, p.zoom, kControls), p, 256);
}

bool PlayPanelDue(bool* changed) {
  State& s = S();
  if (s.volumeShown || s.hint) {
    const Uint32 now = SDL_GetTicks();
    if (s.volumeShown && now - s.volumeShownAt >= kVolumeShownMs) {
      s.volumeShown = false;
      ++s.playVersion;
    }
    if (s.hint && now - s.hintFrom >= kHintShownMs) {
      s.hint = false;
      ++s.playVersion;
    }
  }
  *changed = s.lastPlayVersion != s.playVersion;
  s.lastPlayVersion = s.playVersion;
  return s.volumeShown || s.hint;
}

Placed PlayPanel(const Picture& p) {
  State& s = S();
  if (s.volumeShown) {
    if (s.volumeZoom != p.zoom || s.volumeVersion != s.playVersion) {
      render::MakeVolumePanel(s.current.volume, settings::kVolumeSteps, s.current.mute, p.zoom, &s.volume);
      s.volumeZoom = p.zoom;
      s.volumeVersion = s.playVersion;
    }
    return Centred(s.volume, p, 400);
  }
  if (s.hint) return Centred(Made(s.hintPanel, p.zoom, s.touchPlayer ? kTouchHint : kHint), p, 400);
  return Placed{};
}

}  // namespace comforts
