// Fireworks of the clear sequence: now and then a burst over the upper part of the window,
// shown for 20 frames, its bang started anew in each of them.
#include "stage_kit/fireworks.h"

#include "platform/platform.h"
#include "stage_kit/stage.h"

namespace {

constexpr int kChance = 11;       // a new firework in 1 frame of 11 on average
constexpr int kLuckyRoll = 10;
constexpr int kXChoices = 258;    // x 0 .. 257
constexpr int kYChoices = 323;    // y 0 .. 322
constexpr int kLifeFrames = 20;

}  // namespace

void UpdateFireworks() {
  if (Roll(kChance) == kLuckyRoll) {
    if (Firework* f = FirstFree(fireworks)) {
      f->active = 1;
      f->x = Roll(kXChoices);
      f->y = Roll(kYChoices);
      f->timer = kLifeFrames;
    }
  }
  for (Firework& f : fireworks) {
    if (f.active != 1) continue;
    PlaySound(fireworkSound, kPlayOnce, 1);
    DrawImage(f.x, f.y, fireworkImage, 1);
    f.timer -= 1;
    if (f.timer <= 0) f.active = 0;
  }
}
