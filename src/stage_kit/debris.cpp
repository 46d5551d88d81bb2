// Debris bursts: ten sparks flung straight out from a destroyed enemy, each flying 10 pixels a
// frame in a random whole-degree direction for 10 to 30 frames.
#include "stage_kit/debris.h"

#include "platform/platform.h"
#include "stage_kit/stage.h"

namespace {

constexpr int kSparksPerBurst = 10;
constexpr double kSparkSpeed = 10.0;
constexpr int kDirections = 361;  // 0 .. 360 degrees; 0 and 360 are the same way
constexpr int kMinLife = 10;
constexpr int kLifeChoices = 21;  // 10 .. 30 frames

}  // namespace

void SpawnDebris(int x, int y) {
  for (int n = 0; n < kSparksPerBurst; ++n) {
    DebrisParticle* p = FirstFree(debris);
    if (p == nullptr) continue;  // a full pool drops the spark, and rolls nothing for it
    p->x = x;
    p->y = y;
    const int a = Roll(kDirections);
    const double r = Radians(a);
    p->vx = kSparkSpeed * Cos(r);
    p->vy = kSparkSpeed * Sin(r);
    p->life = kMinLife + Roll(kLifeChoices);
    p->active = 1;
  }
}

void UpdateDebris() {
  for (DebrisParticle& d : debris) {
    if (d.active == 0) continue;
    d.x += d.vx;
    d.y += d.vy;
    d.life -= 1;
    if (d.life <= 0) d.active = 0;
    // Sparks are never stopped at the edges; drawn whole pixels cut toward zero.
    DrawImage(static_cast<int>(d.x), static_cast<int>(d.y), debrisImage, 1);
  }
}
