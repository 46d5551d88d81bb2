// The game's play state: the values every scene reads and writes, the enemy record, the actor
// pools and the image and sound handles every stage shares, grouped by who owns them.
//
// Each group is one object, and each value keeps its own name in the code through a reference
// (score, bossX, enemies, shipImage, ...). Every value starts at its default below (0, or -1 for a
// handle), so ResetPlayState() puts the whole game back to its start by assigning each group anew.
// What only one stage (or a boss that two stages share) uses lives in that stage's own folder and
// joins the reset (ResetsWithPlayState below; a stage's handles, LoadedHandlesReset in loads.h).
#pragma once

#include <cstdint>

#include "stage_kit/constants.h"
#include "stage_kit/pool.h"

// ---- Stage results ---------------------------------------------------------------------------
constexpr int StageQuit = -1;
constexpr int StageRetry = 3;
constexpr int StageToTitle = 5;
constexpr int StageCleared = 10;

// ---- What the ship and the boss are doing ---------------------------------------------------------
// playerState: the ship flies (and can be hit), is exploding where it was hit, or blinks back at its
// start point (it cannot be hit, but it fires).
enum ShipCondition : int32_t { kShipFlying = 0, kShipExploding = 1, kShipBlinking = 2 };

// bossPhase: the boss comes down from where it is parked, fights in three phases (each ended by
// kBossHits hits of the ship's shots), and is destroyed.
enum BossProgress : int32_t {
  kBossEntering = 0,
  kBossPhase1 = 1,
  kBossPhase2 = 2,
  kBossPhase3 = 3,
  kBossDestroyed = 4,
};

// ---- Records ------------------------------------------------------------------------------------
// The record of every actor that walks the window (enemies, extraEnemies, risers). Each routine uses
// only the fields it needs, and `kind` is the variant within the routine that owns the record (a
// size, a colour).
struct EnemyRecord {
  int32_t x, y, dx, dy, size, hp, kind, active, step;
};

struct PlayerShot {
  int32_t x, y, active;
};

struct EnemyShot {
  int32_t x, y, dx, dy, active;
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
constexpr int kBossShotCount = 2001;
constexpr int kBurstShotCount = 101;
constexpr int kStarCount = 101;
constexpr int kDebrisCount = 1001;
constexpr int kFireworkCount = 11;

// The pools of walking actors: enemies, extraEnemies and risers.
using EnemyPool = EnemyRecord[kEnemyCount];

// ---- The play state -------------------------------------------------------------------------------
// Values that outlive a scene.
struct RunState {
  int32_t hiScore = 0;      // 0 at start-up; raised at game over and by the ending
  int32_t score = 0;        // kills and collects (KillKind), the ship's boss hits; 0 for a new game
  int32_t energy = 0;       // the ship (hits, extends); 5 for a new game
  int32_t extendLevel = 0;  // the ship's extends; 0 for a new game
};

// The stage frame's clock and game over; written by the stage frame only.
struct ClockState {
  int32_t stageSeconds = 0;
  int32_t secondToggle = 0;
  int32_t gameOverTimer = 0;
  long long stageLastTime = 0;  // wall-clock second of the last clock tick
  int32_t frameStart = 0;       // GetTimeMs at the start of the frame's drawing
  int32_t clearSeconds = 0;     // clock ticks seen while bossPhase is 4
};

// The boss. The stage frame sets it up at each stage start and parks it for the clear; the kit's
// boss entry brings it down; the ship's shots advance bossPhase and refill bossHp; a stage's boss
// routines move it and may turn its fall into the next boss or bout.
struct BossState {
  int32_t bossPhase = kBossEntering;  // a BossProgress
  int32_t bossHp = 0;
  int32_t bossX = 0, bossY = 0;
  int32_t bossMusicOn = 0;  // the boss music has replaced the stage music (StageDef::switchesToBossMusic)
  // Counted up by the stage frame every frame and never reset by a stage; the boss phases set
  // them back when they fire. bossStep indexes the boss's movement tables.
  int32_t cycleTimer = 0, volleyTimer = 0, shotTimer = 0;
  int32_t bossStep = 0;
};

// The player's ship: written by UpdatePlayer and HitPlayer (any hit, from any enemy routine), by
// PullShip (playerY), and by the stage frame at each stage start.
struct ShipState {
  int32_t playerX = 0, playerY = 0;
  int32_t playerState = kShipFlying;  // a ShipCondition
  int32_t playerTimer = 0;
  int32_t blinkCounter = 0;
  int32_t blastX = 0, blastY = 0;
  int32_t shotMode = 0;     // 0 normal shot, 1 the secret weapon (StageDef::secretWeapon)
  int32_t shotCooldown = 0;
  int32_t padNow = 0;
};

// The actor pools, walked in slot order; a record is free while its active flag is 0.
struct Pools {
  PlayerShot playerShots[kPlayerShotCount] = {};  // the ship's shots
  EnemyShot enemyShots[kEnemyShotCount] = {};     // enemies' bullets, tested against the ship every frame
  EnemyPool enemies = {};                         // each stage's main enemies, by turns
  EnemyPool extraEnemies = {};                    // a second enemy pool: what carriers drop, and more
  EnemyPool risers = {};                          // actors that rise from the bottom edge
  BossShot bossShots[kBossShotCount] = {};        // boss bullets (boss.h)
  BurstShot burstShots[kBurstShotCount] = {};     // bullets a burst throws in a ring
  Star stars[kStarCount] = {};
  DebrisParticle debris[kDebrisCount] = {};
  Firework fireworks[kFireworkCount] = {};
};

// Image and sound handles, -1 until loaded. Each scene loads what it uses when it starts.
struct Handles {
  int starImage1 = -1, starImage2 = -1, starImage3 = -1;
  int shipImage = -1, blastImage = -1, shotImage = -1, altShotImage = -1;
  int enemyShotImage = -1, bossShotImage = -1;
  int fireworkImage = -1, clearImage = -1, debrisImage = -1;
  int bossImage = -1;  // the boss's picture, for every boss drawn with DrawBoss(bossImage)
  // Sounds
  int hitSound = -1, fireworkSound = -1, extendSound = -1;
  int stageMusic = -1, bossMusic = -1;
  int titleMusic = -1;  // the title screen's, loaded anew on every visit
  int storyMusic = -1;  // the story scenes' and the ending's
};

extern RunState runState;
extern ClockState clockState;
extern BossState bossState;
extern ShipState shipState;
extern Pools pools;
extern Handles handles;

// Every group back to its start values, those kept outside the kit too: the state of a program
// that has just started.
void ResetPlayState();

// A group of play state kept in a stage's (or a shared boss's) folder joins ResetPlayState through
// one of these, defined beside the group's object: `const ResetsWithPlayState kReset(group);` sets
// the group back to its defaults (Group{}) whenever the kit's own groups are.
class ResetsWithPlayState {
 public:
  template <typename Group>
  explicit ResetsWithPlayState(Group& group)
      : ResetsWithPlayState(&group, [](void* g) { *static_cast<Group*>(g) = Group{}; }) {}

 protected:
  ResetsWithPlayState(void* what, void (*reset)(void* what));

 private:
  friend void ResetPlayState();
  void* what_;
  void (*reset_)(void*);
  const ResetsWithPlayState* next_;
};

// ---- The names the game uses ------------------------------------------------------------------------
inline int32_t& hiScore = runState.hiScore;
inline int32_t& score = runState.score;
inline int32_t& energy = runState.energy;
inline int32_t& extendLevel = runState.extendLevel;

inline int32_t& stageSeconds = clockState.stageSeconds;
inline int32_t& secondToggle = clockState.secondToggle;
inline int32_t& gameOverTimer = clockState.gameOverTimer;
inline long long& stageLastTime = clockState.stageLastTime;
inline int32_t& frameStart = clockState.frameStart;
inline int32_t& clearSeconds = clockState.clearSeconds;

inline int32_t& bossPhase = bossState.bossPhase;
inline int32_t& bossHp = bossState.bossHp;
inline int32_t& bossX = bossState.bossX;
inline int32_t& bossY = bossState.bossY;
inline int32_t& bossMusicOn = bossState.bossMusicOn;
inline int32_t& cycleTimer = bossState.cycleTimer;
inline int32_t& volleyTimer = bossState.volleyTimer;
inline int32_t& shotTimer = bossState.shotTimer;
inline int32_t& bossStep = bossState.bossStep;

inline int32_t& playerX = shipState.playerX;
inline int32_t& playerY = shipState.playerY;
inline int32_t& playerState = shipState.playerState;
inline int32_t& playerTimer = shipState.playerTimer;
inline int32_t& blinkCounter = shipState.blinkCounter;
inline int32_t& blastX = shipState.blastX;
inline int32_t& blastY = shipState.blastY;
inline int32_t& shotMode = shipState.shotMode;
inline int32_t& shotCooldown = shipState.shotCooldown;
inline int32_t& padNow = shipState.padNow;

inline auto& playerShots = pools.playerShots;
inline auto& enemyShots = pools.enemyShots;
inline auto& enemies = pools.enemies;
inline auto& extraEnemies = pools.extraEnemies;
inline auto& risers = pools.risers;
inline auto& bossShots = pools.bossShots;
inline auto& burstShots = pools.burstShots;
inline auto& stars = pools.stars;
inline auto& debris = pools.debris;
inline auto& fireworks = pools.fireworks;

inline int& starImage1 = handles.starImage1;
inline int& starImage2 = handles.starImage2;
inline int& starImage3 = handles.starImage3;
inline int& shipImage = handles.shipImage;
inline int& blastImage = handles.blastImage;
inline int& shotImage = handles.shotImage;
inline int& altShotImage = handles.altShotImage;
inline int& enemyShotImage = handles.enemyShotImage;
inline int& bossShotImage = handles.bossShotImage;
inline int& fireworkImage = handles.fireworkImage;
inline int& clearImage = handles.clearImage;
inline int& debrisImage = handles.debrisImage;
inline int& bossImage = handles.bossImage;
inline int& hitSound = handles.hitSound;
inline int& fireworkSound = handles.fireworkSound;
inline int& extendSound = handles.extendSound;
inline int& stageMusic = handles.stageMusic;
inline int& bossMusic = handles.bossMusic;
inline int& titleMusic = handles.titleMusic;
inline int& storyMusic = handles.storyMusic;

// ---- The shared sway table ------------------------------------------------------------------
// Sideways step of swaying actors and bosses for each value of their step (0..119):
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
