// Shared play state of the five stages: the globals every stage reads and writes, the enemy
// record, the actor pools and the image and sound handles the stages load.
#pragma once

#include <cstdint>

#include "stage/constants.h"
#include "stage/pool.h"

// ---- Stage results ---------------------------------------------------------------------------
constexpr int StageQuit = -1;
constexpr int StageRetry = 3;
constexpr int StageToTitle = 5;
constexpr int StageCleared = 10;

// ---- Values that outlive a scene -------------------------------------------------------------
extern int32_t hiScore;
extern int32_t score;
extern int32_t energy;
extern int32_t extendLevel;

// ---- Stage state -----------------------------------------------------------------------------
extern int32_t stageSeconds;
extern int32_t secondToggle;
extern int32_t gameOverTimer;
extern int32_t bossPhase;
extern int32_t bossHp;
extern int32_t bossX, bossY;
extern int32_t bossDx, bossDy;     // stage 5 bounce steps
extern int32_t bossMusicOn;
extern int32_t cycleTimer, volleyTimer, shotTimer;
extern int32_t bossStep;

// Values of one run of a stage routine, global so the stage hooks can reach them.
extern long long stageLastTime;    // wall-clock second of the last clock tick
extern int32_t frameStart;         // GetTimeMs at the start of the frame's drawing
extern int32_t clearSeconds;       // clock ticks seen while bossPhase is 4

// ---- Player ship ------------------------------------------------------------------------------
extern int32_t playerX, playerY;
extern int32_t playerState;        // 0 flying, 1 exploding, 2 blinking
extern int32_t playerTimer;
extern int32_t blinkCounter;
extern int32_t blastX, blastY;
extern int32_t shotMode;           // 0 normal shot, 1 the secret weapon (stage 5)
extern int32_t shotCooldown;
extern int32_t padNow;

// The one consequence of any hit on the ship.
void HitPlayer();

// ---- Records and pools ------------------------------------------------------------------------
struct EnemyRecord {
  int32_t x, y, dx, dy, size, hp, kind, active, step;
};

struct PlayerShot {
  int32_t x, y, active;
};

struct EnemyShot {
  int32_t x, y, dx, dy, active;
};

struct Riser {
  int32_t x, y, active;
};

struct BossShot {
  double x, y, vx, vy;
  int32_t angle, active, fastFrames;
};

struct BurstShot {
  double x, y, vx, vy;
  int32_t kind, active;
};

struct Star {
  int32_t x, y, speed;
};

struct DebrisParticle {
  double x, y, vx, vy;
  int32_t life, active;
};

struct Firework {
  int32_t x, y, active, timer;
};

constexpr int kPlayerShotCount = 101;
constexpr int kEnemyShotCount = 11;
constexpr int kEnemyCount = 11;
constexpr int kRiserCount = 11;
constexpr int kBossShotCount = 2001;
constexpr int kBurstShotCount = 101;
constexpr int kStarCount = 101;
constexpr int kDebrisCount = 1001;
constexpr int kFireworkCount = 11;

extern PlayerShot playerShots[kPlayerShotCount];
extern EnemyShot enemyShots[kEnemyShotCount];
extern EnemyRecord enemies[kEnemyCount];
extern EnemyRecord extraEnemies[kEnemyCount];
extern Riser risers[kRiserCount];
extern BossShot bossShots[kBossShotCount];
extern BurstShot burstShots[kBurstShotCount];
extern Star stars[kStarCount];
extern DebrisParticle debris[kDebrisCount];
extern Firework fireworks[kFireworkCount];

// ---- Images ---------------------------------------------------------------------------------
// Every stage
extern int starImage1, starImage2, starImage3;
extern int shipImage, blastImage, shotImage, altShotImage;
extern int enemyShotImage, bossShotImage;
extern int fireworkImage, clearImage, debrisImage;
extern int bossImage, boss2Image;
// Stage 1
extern int riserImage, diverImage1, diverImage2;
extern int rockImage1, rockImage2, rockImage3;  // large, medium, small
extern int swayerImage1, swayerImage2, gunnerImage;
// Stage 2 (bombers and fireballs also in stage 4)
extern int arrowImage, archerImage, fireballImage, bomberImage1, bomberImage2;
// Stage 3
extern int nuggetImage1, nuggetImage2, slimeImage;
// Stage 5: index 1..5 by bullet kind (index 0 unused)
extern int fallingShotImages[6];
extern int burstShotImages[6];

// ---- Sounds ---------------------------------------------------------------------------------
extern int hitSound, fireworkSound, extendSound;
extern int stageMusic, bossMusic;
extern int rockSound, coinSound;

// ---- The shared sway table ------------------------------------------------------------------
// Sideways step of swaying enemies and bosses for each value of their step (0..119):
// ten entries each of 1, 2, 3, 2, 1, 0, -1, -2, -3, -2, -1, 0.
namespace detail {
struct SwayTable {
  int v[120];
};
constexpr SwayTable MakeSwayTable() {
  constexpr int perTen[12] = {1, 2, 3, 2, 1, 0, -1, -2, -3, -2, -1, 0};
  SwayTable t{};
  for (int i = 0; i < 120; ++i) t.v[i] = perTen[i / 10];
  return t;
}
constexpr int Sum(const SwayTable& t) {
  int s = 0;
  for (int i = 0; i < 120; ++i) s += t.v[i];
  return s;
}
constexpr int MaxPrefix(const SwayTable& t) {
  int s = 0, m = 0;
  for (int i = 0; i < 120; ++i) {
    s += t.v[i];
    if (s > m) m = s;
  }
  return m;
}
inline constexpr SwayTable kSway = MakeSwayTable();
static_assert(Sum(kSway) == 0, "a sway comes back to where it started");
static_assert(MaxPrefix(kSway) == 90, "a sway spans 90 pixels");
}  // namespace detail

inline constexpr const int (&swayTable)[120] = detail::kSway.v;
