// The game's play state: the values every scene reads and writes, the enemy record, the actor
// pools and the image and sound handles, grouped by who owns them.
//
// All of it lives in one object, playState, and each value keeps its own name in the code through
// a reference (score, bossX, enemies, shipImage, ...). Every value starts at its default below (0,
// or -1 for a handle), so `playState = PlayState{}` puts the whole game back to its start at once.
#pragma once

#include <cstdint>

#include "stage/constants.h"
#include "stage/pool.h"

// ---- Stage results ---------------------------------------------------------------------------
constexpr int StageQuit = -1;
constexpr int StageRetry = 3;
constexpr int StageToTitle = 5;
constexpr int StageCleared = 10;

// ---- Records ------------------------------------------------------------------------------------
// An enemy record, in enemies and extraEnemies. Each routine uses only the fields it needs, and
// `kind` is the variant within the routine that owns the record: a rock's size in stage 1, a
// falling bullet's colour in stage 5.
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

// ---- The play state -------------------------------------------------------------------------------
struct PlayState {
  // Values that outlive a scene.
  struct Run {
    int32_t hiScore = 0;      // 0 at start-up; raised at game over and by the ending
    int32_t score = 0;        // kills (KillEnemy), the ship's boss hits, stage 3's nuggets; 0 for a new game
    int32_t energy = 0;       // the ship (hits, extends); 5 for a new game
    int32_t extendLevel = 0;  // the ship's extends; 0 for a new game
  } run;

  // The stage frame's clock and game over; written by the stage frame only.
  struct Clock {
    int32_t stageSeconds = 0;
    int32_t secondToggle = 0;
    int32_t gameOverTimer = 0;
    long long stageLastTime = 0;  // wall-clock second of the last clock tick
    int32_t frameStart = 0;       // GetTimeMs at the start of the frame's drawing
    int32_t clearSeconds = 0;     // clock ticks seen while bossPhase is 4
  } clock;

  // The boss. The stage frame sets it up at each stage start and parks it for the clear; the kit's
  // boss entry brings it down; the ship's shots advance bossPhase and refill bossHp; each stage's
  // boss routines move it and may turn its fall into the next boss (stage 4) or bout (stage 5).
  struct Boss {
    int32_t bossPhase = 0;  // 0 coming down, 1 to 3 the phases, 4 destroyed
    int32_t bossHp = 0;
    int32_t bossX = 0, bossY = 0;
    int32_t bossDx = 0, bossDy = 0;  // stage 5's bounce steps
    int32_t bossMusicOn = 0;         // stages 1 and 2: the boss music has replaced the stage music
    int32_t currentBoss = 0;         // stage 4: 0 while the first boss is up, 1 while the second is
    bool secondBout = false;         // stage 5: false in the first bout, true from the start of the second
    // Counted up by the stage frame every frame and never reset by a stage; the boss phases set
    // them back when they fire. bossStep indexes the boss's movement tables.
    int32_t cycleTimer = 0, volleyTimer = 0, shotTimer = 0;
    int32_t bossStep = 0;
  } boss;

  // The player's ship: written by UpdatePlayer and HitPlayer (any hit, from any enemy routine), by
  // the pulls of stage 2 and its boss (playerY), and by the stage frame at each stage start.
  struct Ship {
    int32_t playerX = 0, playerY = 0;
    int32_t playerState = 0;  // 0 flying, 1 exploding, 2 blinking
    int32_t playerTimer = 0;
    int32_t blinkCounter = 0;
    int32_t blastX = 0, blastY = 0;
    int32_t shotMode = 0;     // 0 normal shot, 1 the secret weapon (stage 5)
    int32_t shotCooldown = 0;
    int32_t padNow = 0;
  } ship;

  // The actor pools, walked in slot order; a record is free while its active flag is 0.
  struct Pools {
    PlayerShot playerShots[kPlayerShotCount] = {};  // the ship's shots
    EnemyShot enemyShots[kEnemyShotCount] = {};     // stage 1's gunners' bullets
    EnemyRecord enemies[kEnemyCount] = {};          // each stage's main enemies, by turns
    // The second enemy pool: what archers and bombers drop, stage 3's slimes, the first bout's rain.
    EnemyRecord extraEnemies[kEnemyCount] = {};
    Riser risers[kRiserCount] = {};                 // stage 1's risers
    BossShot bossShots[kBossShotCount] = {};        // the first and second bosses' bullets
    BurstShot burstShots[kBurstShotCount] = {};     // the last boss's burst bullets
    Star stars[kStarCount] = {};
    DebrisParticle debris[kDebrisCount] = {};
    Firework fireworks[kFireworkCount] = {};
  } pools;

  // Image and sound handles, -1 until loaded. Each scene loads what it uses when it starts.
  struct Handles {
    // Every stage
    int starImage1 = -1, starImage2 = -1, starImage3 = -1;
    int shipImage = -1, blastImage = -1, shotImage = -1, altShotImage = -1;
    int enemyShotImage = -1, bossShotImage = -1;
    int fireworkImage = -1, clearImage = -1, debrisImage = -1;
    int bossImage = -1, boss2Image = -1;
    // Stage 1
    int riserImage = -1, diverImage1 = -1, diverImage2 = -1;
    int rockImage1 = -1, rockImage2 = -1, rockImage3 = -1;  // large, medium, small
    int swayerImage1 = -1, swayerImage2 = -1, gunnerImage = -1;
    // Stage 2 (bombers and fireballs also in stage 4)
    int arrowImage = -1, archerImage = -1, fireballImage = -1, bomberImage1 = -1, bomberImage2 = -1;
    // Stage 3
    int nuggetImage1 = -1, nuggetImage2 = -1, slimeImage = -1;
    // Stage 5: index 1..5 by bullet colour (index 0 unused)
    int fallingShotImages[6] = {-1, -1, -1, -1, -1, -1};
    int burstShotImages[6] = {-1, -1, -1, -1, -1, -1};
    // Sounds
    int hitSound = -1, fireworkSound = -1, extendSound = -1;
    int stageMusic = -1, bossMusic = -1;
    int rockSound = -1, coinSound = -1;
    int titleMusic = -1;  // the title screen's, loaded anew on every visit
    int storyMusic = -1;  // the story scenes' and the ending's
  } handles;
};

extern PlayState playState;

// ---- The names the game uses ------------------------------------------------------------------------
inline int32_t& hiScore = playState.run.hiScore;
inline int32_t& score = playState.run.score;
inline int32_t& energy = playState.run.energy;
inline int32_t& extendLevel = playState.run.extendLevel;

inline int32_t& stageSeconds = playState.clock.stageSeconds;
inline int32_t& secondToggle = playState.clock.secondToggle;
inline int32_t& gameOverTimer = playState.clock.gameOverTimer;
inline long long& stageLastTime = playState.clock.stageLastTime;
inline int32_t& frameStart = playState.clock.frameStart;
inline int32_t& clearSeconds = playState.clock.clearSeconds;

inline int32_t& bossPhase = playState.boss.bossPhase;
inline int32_t& bossHp = playState.boss.bossHp;
inline int32_t& bossX = playState.boss.bossX;
inline int32_t& bossY = playState.boss.bossY;
inline int32_t& bossDx = playState.boss.bossDx;
inline int32_t& bossDy = playState.boss.bossDy;
inline int32_t& bossMusicOn = playState.boss.bossMusicOn;
inline int32_t& currentBoss = playState.boss.currentBoss;
inline bool& secondBout = playState.boss.secondBout;
inline int32_t& cycleTimer = playState.boss.cycleTimer;
inline int32_t& volleyTimer = playState.boss.volleyTimer;
inline int32_t& shotTimer = playState.boss.shotTimer;
inline int32_t& bossStep = playState.boss.bossStep;

inline int32_t& playerX = playState.ship.playerX;
inline int32_t& playerY = playState.ship.playerY;
inline int32_t& playerState = playState.ship.playerState;
inline int32_t& playerTimer = playState.ship.playerTimer;
inline int32_t& blinkCounter = playState.ship.blinkCounter;
inline int32_t& blastX = playState.ship.blastX;
inline int32_t& blastY = playState.ship.blastY;
inline int32_t& shotMode = playState.ship.shotMode;
inline int32_t& shotCooldown = playState.ship.shotCooldown;
inline int32_t& padNow = playState.ship.padNow;

inline auto& playerShots = playState.pools.playerShots;
inline auto& enemyShots = playState.pools.enemyShots;
inline auto& enemies = playState.pools.enemies;
inline auto& extraEnemies = playState.pools.extraEnemies;
inline auto& risers = playState.pools.risers;
inline auto& bossShots = playState.pools.bossShots;
inline auto& burstShots = playState.pools.burstShots;
inline auto& stars = playState.pools.stars;
inline auto& debris = playState.pools.debris;
inline auto& fireworks = playState.pools.fireworks;

inline int& starImage1 = playState.handles.starImage1;
inline int& starImage2 = playState.handles.starImage2;
inline int& starImage3 = playState.handles.starImage3;
inline int& shipImage = playState.handles.shipImage;
inline int& blastImage = playState.handles.blastImage;
inline int& shotImage = playState.handles.shotImage;
inline int& altShotImage = playState.handles.altShotImage;
inline int& enemyShotImage = playState.handles.enemyShotImage;
inline int& bossShotImage = playState.handles.bossShotImage;
inline int& fireworkImage = playState.handles.fireworkImage;
inline int& clearImage = playState.handles.clearImage;
inline int& debrisImage = playState.handles.debrisImage;
inline int& bossImage = playState.handles.bossImage;
inline int& boss2Image = playState.handles.boss2Image;
inline int& riserImage = playState.handles.riserImage;
inline int& diverImage1 = playState.handles.diverImage1;
inline int& diverImage2 = playState.handles.diverImage2;
inline int& rockImage1 = playState.handles.rockImage1;
inline int& rockImage2 = playState.handles.rockImage2;
inline int& rockImage3 = playState.handles.rockImage3;
inline int& swayerImage1 = playState.handles.swayerImage1;
inline int& swayerImage2 = playState.handles.swayerImage2;
inline int& gunnerImage = playState.handles.gunnerImage;
inline int& arrowImage = playState.handles.arrowImage;
inline int& archerImage = playState.handles.archerImage;
inline int& fireballImage = playState.handles.fireballImage;
inline int& bomberImage1 = playState.handles.bomberImage1;
inline int& bomberImage2 = playState.handles.bomberImage2;
inline int& nuggetImage1 = playState.handles.nuggetImage1;
inline int& nuggetImage2 = playState.handles.nuggetImage2;
inline int& slimeImage = playState.handles.slimeImage;
inline auto& fallingShotImages = playState.handles.fallingShotImages;
inline auto& burstShotImages = playState.handles.burstShotImages;
inline int& hitSound = playState.handles.hitSound;
inline int& fireworkSound = playState.handles.fireworkSound;
inline int& extendSound = playState.handles.extendSound;
inline int& stageMusic = playState.handles.stageMusic;
inline int& bossMusic = playState.handles.bossMusic;
inline int& rockSound = playState.handles.rockSound;
inline int& coinSound = playState.handles.coinSound;
inline int& titleMusic = playState.handles.titleMusic;
inline int& storyMusic = playState.handles.storyMusic;

// The one consequence of any hit on the ship.
void HitPlayer();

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
