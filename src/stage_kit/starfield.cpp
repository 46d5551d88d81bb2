// The starfield behind every stage: 101 stars streaming down, each drawn with one of three
// images picked anew every frame so the field twinkles.
#include "stage_kit/starfield.h"

#include "platform/platform.h"
#include "stage_kit/stage.h"

namespace {

constexpr int kSpeedChoices = 6;  // a star moves 1 to 6 pixels a frame (three times that when fast)
constexpr int kFastFactor = 3;

void SetUpStars(int speedFactor) {
  for (Star& s : stars) {
    s.x = Roll(kScreenWidth + 1);   // 0 .. 385
    s.y = Roll(kScreenHeight + 1);  // 0 .. 450
    s.speed = speedFactor * (1 + Roll(kSpeedChoices));
  }
}

}  // namespace

void InitStarfield() { SetUpStars(1); }

void InitStarfieldFast() { SetUpStars(kFastFactor); }

void DrawStarfield() {
  const int images[3] = {starImage1, starImage2, starImage3};
  for (Star& s : stars) {
    DrawImage(s.x, s.y, images[Roll(3)], 1);
    s.y += s.speed;
    // Back to the very top: what the step carried past the bottom is dropped.
    if (s.y >= kScreenHeight) s.y = 0;
  }
}
