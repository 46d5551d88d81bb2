// Stage 1's waves driven directly: spawning, motion, boxes and kills of each kind, the rock
// splits, the gunners' fire, the schedule, and where the random rolls are drawn.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "stage_kit/stage_frame.h"
#include "stages/stage1/stage1.h"
#include "stages/stage1/tables.h"
#include "support/game_fixture.h"

namespace {

// A copy of the game's generator, to find start states that give wanted rolls.
struct Lcg {
  uint32_t state;
  int Next() {
    // Advances the state with 32-bit unsigned wraparound and returns bits 16 to 30, so every value
    // lies in 0..32767.
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7fff);
  }
  // Multiplies in 64 bits before dividing by 32768, which maps 0..32767 onto 0..n-1. For example,
  // Next() = 16384 with n = 16 gives 8.
  int Roll(int n) { return static_cast<int>(static_cast<int64_t>(Next()) * n / 32768); }
};

// The first generator state from which the rolls given in order satisfy `want`.
uint32_t FindRandState(const std::function<bool(Lcg&)>& want) {
  // Each candidate state gets a fresh Lcg, and the predicate must draw its rolls in the same order
  // as the routine under test. State 0 is never tried, and the bound caps the search time.
  for (uint32_t s = 1; s < 50000000u; ++s) {
    Lcg g{s};
    if (want(g)) return s;
  }
  // A non-fatal failure lets the test go on from a defined state instead of stopping.
  ADD_FAILURE() << "no generator state gives the wanted rolls";
  return 1;
}

// How many values the game's generator has given since it stood at `from`.
int DrawsSince(uint32_t from) {
  // Compares before each step, so the result counts the Next calls the game made since `from`. It
  // is 0 when the game drew nothing.
  Lcg g{from};
  for (int n = 0; n < 1000; ++n) {
    if (g.state == GetGameRandState()) return n;
    g.Next();
  }
  // Returned when the game's state is not reached within 1000 steps. It never equals any expected
  // count, so the check fails.
  return -1;
}

// Fills the image and sound globals that the stage routines draw and play. The tests then match
// harness records by these handles.
void LoadStage1Media() {
  riserImage = LoadImage("DATA\\teki00-1.png", 0);
  diverImage1 = LoadImage("DATA\\teki01-1.png", 0);
  diverImage2 = LoadImage("DATA\\teki01-2.png", 0);
  rockImage1 = LoadImage("DATA\\iwa01.png", 0);
  rockImage2 = LoadImage("DATA\\iwa02.png", 0);
  rockImage3 = LoadImage("DATA\\iwa03.png", 0);
  swayerImage1 = LoadImage("DATA\\teki03-1.png", 0);
  swayerImage2 = LoadImage("DATA\\teki03-2.png", 0);
  gunnerImage = LoadImage("DATA\\teki04.png", 0);
  enemyShotImage = LoadImage("DATA\\tama2.png", 0);
  debrisImage = LoadImage("DATA\\end.png", 0);
  hitSound = LoadSound("MUSIC\\teki.wav", 3, -1);
  rockSound = LoadSound("MUSIC\\do-n.wav", 3, -1);
}

// Looks only at Play records since the last ClearRecords; other sound record kinds never count.
bool Played(int sound) {
  for (const auto& s : harness::Sounds()) {
    if (s.kind == harness::SoundRecord::Play && s.handle == sound) return true;
  }
  return false;
}

class Stage1WavesTest : public GameTest {
 protected:
  // The base setup runs first, then the media, then 5 energy and the ship at (176, 400). Every
  // test starts from this unless it overwrites it.
  void SetUp() override {
    GameTest::SetUp();
    LoadStage1Media();
    energy = 5;
    playerX = 176;
    playerY = 400;
  }
};

// ---- Each kind: spawn range, motion, boxes, kill ------------------------------------------------
struct KindCase {
  const char* name;
  // The per-frame routine for this kind; one call is one simulated frame.
  void (*update)();
  bool spawns;               // medium and small rocks only come from splits
  int spawnSecond;           // a second in which the routine spawns
  int quietSecond;           // a second in its window past its spawn limit
  // The routine spawns only when Roll(rollRange) returns rollHit.
  int rollRange, rollHit;    // the spawn roll
  int xLow, xHigh, spawnY;   // where it may spawn
  int firstDx, dy;           // the first frame's move of a new actor
  int rockKind;              // 0, or the rock size this row puts in the record
  int size;                  // boxes reach from -32 (ship) or -16 (shots) to +size
  // A pointer to the handle global, not its value, because the table is built before SetUp loads
  // the sounds.
  const int* killSound;
  // Whether a shot kill leaves a debris burst.
  bool debris;
};

// Read the diver row like this: it spawns at second 20, is quiet at 42, spawns only when Roll(16)
// = 0, has x in 0..353 (354 values) at y 0, and then moves 10 down per frame. Large rocks appear
// at y -128 and swayers at -128 with a first sideways step of 2.
const KindCase kKindCases[] = {
    {"diver", UpdateDivers, true, 20, 42, 16, 0, 0, 353, 0, 0, 10, 0, 64, &hitSound, true},
    {"large rock", UpdateRocks, true, 50, 85, 31, 20, 0, 353, -128, 0, 2, 1, 128, &rockSound, false},
    {"medium rock", UpdateRocks, false, 0, 85, 0, 0, 0, 0, 0, 0, 1, 2, 64, &rockSound, false},
    {"small rock", UpdateRocks, false, 0, 85, 0, 0, 0, 0, 0, 0, 2, 3, 32, &rockSound, false},
    {"swayer", UpdateSwayers, true, 100, 142, 11, 0, -200, 385, -128, 2, 6, 0, 64, &hitSound, true},
    {"gunner", UpdateGunners, true, 150, 192, 11, 0, 0, 353, -32, 0, 5, 0, 32, &hitSound, true},
};

// A rock's fields as a spawn or split writes them.
void MakeRock(EnemyRecord& e, int kind, int x, int y, int dx) {
  // Indexed by rock kind 1..3; slot 0 is unused. Large rocks have 6 hp, size 128 and fall 2;
  // medium have 3, 64 and 1; small have 1, 32 and 2.
  static const int hp[] = {0, 6, 3, 1}, size[] = {0, 128, 64, 32}, dy[] = {0, 2, 1, 2};
  e = EnemyRecord{x, y, dx, dy[kind], size[kind], hp[kind], kind, 1, 0};
}

// Puts one actor of the case's kind in record 0 at (100, 100) that will not move sideways
// (swayers at step 54, so their next move uses a zero entry).
void PlaceActor(const KindCase& c) {
  // Rock kinds take their real fields from MakeRock. The other kinds need no fields beyond active
  // and the step.
  if (c.rockKind) {
    MakeRock(enemies[0], c.rockKind, 100, 100, 0);
  } else {
    enemies[0] = EnemyRecord{100, 100, 0, 0, 0, 0, 0, 1, 54};
  }
}

TEST_F(Stage1WavesTest, EachKindSpawnsAcrossItsRangeAndMovesAtItsSpeed) {
  for (const KindCase& c : kKindCases) {
    if (!c.spawns) continue;
    SCOPED_TRACE(c.name);
    for (bool high : {false, true}) {
      // The spawn roll hits and the x roll lands at one end of its range.
      const int range = c.xHigh - c.xLow + 1;
      // The spawn roll is drawn first, then the x roll. For the high diver case the predicate
      // wants Roll(354) = 353, so the diver spawns at x 353.
      SetGameRandState(FindRandState([&](Lcg& g) {
        return g.Roll(c.rollRange) == c.rollHit && g.Roll(range) == (high ? range - 1 : 0);
      }));
      // With empty pools, record 0 is the first free record and the active count starts at zero.
      std::fill(std::begin(enemies), std::end(enemies), EnemyRecord{});
      std::fill(std::begin(enemyShots), std::end(enemyShots), EnemyShot{});
      stageSeconds = c.spawnSecond;
      playerState = 1;  // keep the ship out of it
      // One call both spawns and moves the actor, hence spawnY + dy. For a diver that is 0 + 10 =
      // 10.
      c.update();
      ASSERT_EQ(enemies[0].active, 1);
      EXPECT_EQ(enemies[0].x, (high ? c.xHigh : c.xLow) + c.firstDx);
      EXPECT_EQ(enemies[0].y, c.spawnY + c.dy);
      EXPECT_EQ(CountActive(enemies), 1);
      // A spawn always makes a large rock: kind 1, 6 hp, size 128.
      if (c.rockKind) {
        EXPECT_EQ(enemies[0].kind, 1);
        EXPECT_EQ(enemies[0].hp, 6);
        EXPECT_EQ(enemies[0].size, 128);
      }
      // Past the spawn limit the actor moves on and nothing new comes.
      stageSeconds = c.quietSecond;
      // The quiet second brings no new actor, so this frame changes only the existing actor's y,
      // by exactly dy.
      const int y = enemies[0].y;
      c.update();
      EXPECT_EQ(enemies[0].y, y + c.dy);
      EXPECT_EQ(CountActive(enemies), 1);
    }
  }
}

TEST_F(Stage1WavesTest, ActorsEndAtTheBottomEdgeAfterOneLastDrawing) {
  for (const KindCase& c : kKindCases) {
    SCOPED_TRACE(c.name);
    std::fill(std::begin(enemies), std::end(enemies), EnemyRecord{});
    PlaceActor(c);
    // One move brings the actor exactly to y 449, where the first call must still keep it active.
    enemies[0].y = 449 - c.dy;
    stageSeconds = c.quietSecond;
    c.update();
    EXPECT_EQ(enemies[0].active, 1);
    // Clearing the records here means only the second frame's draws are counted. That frame ends
    // the actor but still draws it once at 449.
    harness::ClearRecords();
    c.update();
    EXPECT_EQ(enemies[0].active, 0);
    int drawn = 0;
    for (const auto& d : harness::FrameDraws()) drawn += d.kind == harness::DrawRecord::Image && d.y == 449;
    EXPECT_EQ(drawn, 1);
  }
}

TEST_F(Stage1WavesTest, EachKindsBoxesAgainstTheShipAndTheShots) {
  struct Probe {
    int dx, dy;  // from the actor, in units below
    bool inside;
  };
  for (const KindCase& c : kKindCases) {
    SCOPED_TRACE(c.name);
    // Where the actor stands when the routine tests it: after its move.
    std::fill(std::begin(enemies), std::end(enemies), EnemyRecord{});
    PlaceActor(c);
    stageSeconds = c.quietSecond;
    playerState = 1;
    c.update();
    // The probes are offsets from this position. Each probe re-places the actor, which makes the
    // same move again before the routine tests it.
    const int ax = enemies[0].x, ay = enemies[0].y;

    for (int reach : {32, 16}) {
      const bool ship = reach == 32;
      // Both edges are inclusive on each axis: the box runs from -reach to +size. For a diver
      // (size 64) and the ship, -32 and 64 hit, while -33 and 65 miss. The last two probes test
      // opposite corners.
      const Probe probes[] = {
          {-reach, 0, true},  {-reach - 1, 0, false}, {c.size, 0, true},  {c.size + 1, 0, false},
          {0, -reach, true},  {0, -reach - 1, false}, {0, c.size, true},  {0, c.size + 1, false},
          {-reach, c.size, true}, {c.size, -reach, true},
      };
      for (const Probe& p : probes) {
        SCOPED_TRACE(std::string(ship ? "ship" : "shot") + " at " + std::to_string(p.dx) + "," + std::to_string(p.dy));
        std::fill(std::begin(enemies), std::end(enemies), EnemyRecord{});
        std::fill(std::begin(playerShots), std::end(playerShots), PlayerShot{});
        std::fill(std::begin(debris), std::end(debris), DebrisParticle{});
        PlaceActor(c);
        // One hp makes a single shot kill the rock, so a split can be seen.
        if (c.rockKind) enemies[0].hp = 1;
        // Other rocks far away fill the pool, so a split leaves just one fragment, in record 0.
        if (c.rockKind == 1 || c.rockKind == 2) {
          // Small rocks do not split. Filling every other record with them leaves room only in the
          // killed rock's own record.
          for (int i = 1; i < kEnemyCount; ++i) MakeRock(enemies[i], 3, -1000, -1000, 0);
          for (int i = 1; i < kEnemyCount; ++i) enemies[i].dy = 0;
        }
        energy = 5;
        score = 0;
        // For shot probes the ship is taken out of testing and parked at (0, 440), far from the
        // actor.
        playerState = ship ? 0 : 1;
        playerX = ship ? ax + p.dx : 0;
        playerY = ship ? ay + p.dy : 440;
        // Slot 7 is used so the shot is not always the first record the routine checks.
        if (!ship) playerShots[7] = PlayerShot{ax + p.dx, ay + p.dy, 1};
        harness::ClearRecords();
        c.update();
        if (ship) {
          // A ship hit costs one energy, puts the ship in state 1, and places the blast at the
          // ship's position. The actor is not harmed.
          EXPECT_EQ(energy, p.inside ? 4 : 5);
          EXPECT_EQ(playerState, p.inside ? 1 : 0);
          if (p.inside) {
            EXPECT_EQ(blastX, playerX);
            EXPECT_EQ(blastY, playerY);
          }
          EXPECT_EQ(enemies[0].active, 1) << "the actor flies on";
        } else {
          EXPECT_EQ(playerShots[7].active, p.inside ? 0 : 1);
          if (c.rockKind == 1 || c.rockKind == 2) {
            // Killed, its record freed and taken by the one fragment there is room for.
            EXPECT_EQ(enemies[0].kind, p.inside ? c.rockKind + 1 : c.rockKind);
            EXPECT_EQ(CountActive(enemies), kEnemyCount);
          } else {
            EXPECT_EQ(enemies[0].active, p.inside ? 0 : 1);
          }
          // Every kill is worth 300, whatever the kind.
          EXPECT_EQ(score, p.inside ? 300 : 0);
          EXPECT_EQ(Played(*c.killSound), p.inside);
          EXPECT_EQ(CountActive(debris) > 0, p.inside && c.debris);
        }
      }
    }
  }
}

TEST_F(Stage1WavesTest, SwayersSwingWithTheSwayTable) {
  // 120 frames of 6 bring y only to -280, so the swayer never reaches the bottom edge.
  enemies[0] = EnemyRecord{0, -1000, 0, 0, 0, 0, 0, 1, 0};  // high enough to last the swing
  stageSeconds = 142;
  playerState = 1;
  int minX = 0, maxX = 0;
  for (int frame = 1; frame <= 120; ++frame) {
    UpdateSwayers();
    minX = std::min(minX, enemies[0].x);
    maxX = std::max(maxX, enemies[0].x);
    if (frame == 1) {
      EXPECT_EQ(enemies[0].x, 2) << "the first move uses entry 1";
    }
  }
  // After 120 moves the step is back at 0 and x is back at 0. The sideways moves over those steps
  // therefore sum to zero, swinging between -2 and 178.
  EXPECT_EQ(enemies[0].step, 0);
  EXPECT_EQ(enemies[0].x, 0);
  EXPECT_EQ(maxX, 178);
  EXPECT_EQ(minX, -2);
  EXPECT_EQ(enemies[0].y, -1000 + 120 * 6);
}

TEST_F(Stage1WavesTest, DiversAndSwayersFlapOncePerSecond) {
  struct Case {
    void (*update)();
    int second;
    const int* frames[2];
  } cases[] = {{UpdateDivers, 42, {&diverImage1, &diverImage2}}, {UpdateSwayers, 142, {&swayerImage1, &swayerImage2}}};
  for (const Case& c : cases) {
    for (int toggle : {0, 1}) {
      std::fill(std::begin(enemies), std::end(enemies), EnemyRecord{});
      // A single actor, placed in a middle record, should give exactly one draw.
      enemies[3] = EnemyRecord{50, 50, 0, 0, 0, 0, 0, 1, 54};
      stageSeconds = c.second;
      secondToggle = toggle;
      harness::ClearRecords();
      c.update();
      // secondToggle picks the image: 0 draws the first frame and 1 the second.
      EXPECT_EQ(CountDrawsOf(*c.frames[toggle]), 1);
      EXPECT_EQ(CountDrawsOf(*c.frames[1 - toggle]), 0);
    }
  }
}

// ---- Risers --------------------------------------------------------------------------------------
TEST_F(Stage1WavesTest, RisersFloatUpUntouchedFromTheirSpawnRange) {
  for (bool high : {false, true}) {
    std::fill(std::begin(risers), std::end(risers), EnemyRecord{});
    // The spawn roll is Roll(16) = 0, and Roll(154) sets x from 100 to 253.
    SetGameRandState(FindRandState([&](Lcg& g) { return g.Roll(16) == 0 && g.Roll(154) == (high ? 153 : 0); }));
    stageSeconds = 5;
    UpdateRisers();
    ASSERT_EQ(risers[0].active, 1);
    EXPECT_EQ(risers[0].x, high ? 253 : 100);
    // The spawn and a rise of 3 both happen in this call. The second part shows the same rise,
    // from 200 to 197.
    EXPECT_EQ(risers[0].y, 447);
  }
  // Through the ship and the shots without effect.
  std::fill(std::begin(risers), std::end(risers), EnemyRecord{});
  risers[0] = EnemyRecord{150, 200, 0, 0, 0, 0, 0, 1, 0};
  playerX = 150;
  playerY = 200;
  playerShots[0] = PlayerShot{150, 200, 1};
  // Second 25 is past the risers' spawn limit, so the one placed riser is the only one.
  stageSeconds = 25;
  UpdateRisers();
  // Risers never test the ship or the shots: energy, ship state and the shot all stay unchanged.
  EXPECT_EQ(energy, 5);
  EXPECT_EQ(playerState, 0);
  EXPECT_EQ(playerShots[0].active, 1);
  EXPECT_EQ(risers[0].active, 1);
  EXPECT_EQ(risers[0].y, 197);
  // They end once they reach the top.
  risers[0].y = 3;
  UpdateRisers();
  EXPECT_EQ(risers[0].active, 0);
}

// ---- Where the rolls are drawn --------------------------------------------------------------------
TEST_F(Stage1WavesTest, RollsAreDrawnOnlyWhenTheConditionsBeforeThemHold) {
  struct Case {
    const char* name;
    void (*update)();
    int second, energy;
    int draws;
  } cases[] = {
      {"risers past their spawn limit", UpdateRisers, 20, 5, 0},
      {"risers with the ship lost", UpdateRisers, 10, 0, 0},
      {"divers past their spawn limit", UpdateDivers, 40, 5, 0},
      {"divers with the ship lost", UpdateDivers, 20, 0, 0},
      {"rocks past their spawn limit", UpdateRocks, 80, 5, 0},
      {"rocks with the ship lost still roll", UpdateRocks, 60, 0, 1},
      {"swayers past their spawn limit", UpdateSwayers, 140, 5, 0},
      {"swayers with the ship lost", UpdateSwayers, 120, 0, 0},
      {"gunners fire rolls with the ship lost", UpdateGunners, 170, 0, 2},
      {"gunners fire rolls past the spawn limit", UpdateGunners, 190, 5, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A start state whose rolls spawn nothing and fire nothing, so only the rolls count.
    SetGameRandState(FindRandState([](Lcg& g) {
      const int first = g.Next(), second = g.Next();
      return first * 41 / 32768 != 10 && first * 31 / 32768 != 20 && second * 81 / 32768 != 10;
    }));
    // Read after SetGameRandState, so only the update's own draws are counted.
    const uint32_t before = GetGameRandState();
    stageSeconds = c.second;
    energy = c.energy;
    c.update();
    EXPECT_EQ(DrawsSince(before), c.draws);
  }
}

TEST_F(Stage1WavesTest, RocksKeepSpawningWhileTheShipIsLost) {
  energy = 0;
  stageSeconds = 60;
  // With no energy, rocks still roll each frame at second 60. The loop stops at the first spawn,
  // and 2000 frames give many chances to roll a hit.
  for (int frame = 0; frame < 2000 && CountActive(enemies) == 0; ++frame) UpdateRocks();
  EXPECT_GT(CountActive(enemies), 0);
}

TEST_F(Stage1WavesTest, AFullPoolSpawnsNothingOnASuccessfulRoll) {
  // The records' dy is 0, yet every y becomes 10. Divers move a fixed 10 per frame, and the
  // unchanged x shows no record was replaced.
  for (int i = 0; i < kEnemyCount; ++i) enemies[i] = EnemyRecord{10 * i, 0, 0, 0, 0, 0, 0, 1, 0};
  playerState = 1;
  // Roll(16) = 0 is a diver spawn hit at second 20, but no free record exists.
  SetGameRandState(FindRandState([](Lcg& g) { return g.Roll(16) == 0; }));
  stageSeconds = 20;
  UpdateDivers();
  for (int i = 0; i < kEnemyCount; ++i) {
    EXPECT_EQ(enemies[i].x, 10 * i);
    EXPECT_EQ(enemies[i].y, 10);
  }
}

// ---- Hits ------------------------------------------------------------------------------------------
TEST_F(Stage1WavesTest, OneShotThroughTwoDiversDestroysBothFor600) {
  stageSeconds = 42;
  enemies[2] = EnemyRecord{100, 100, 0, 0, 0, 0, 0, 1, 0};
  enemies[6] = EnemyRecord{120, 90, 0, 0, 0, 0, 0, 1, 0};
  // After the move the divers stand at (100, 110) and (120, 100). The shot's offsets are (30, 10)
  // and (10, 20), inside both boxes. The one shot kills both: 600 points and two bursts of 10
  // particles.
  playerShots[0] = PlayerShot{130, 120, 1};
  UpdateDivers();
  EXPECT_EQ(enemies[2].active, 0);
  EXPECT_EQ(enemies[6].active, 0);
  EXPECT_EQ(playerShots[0].active, 0);
  EXPECT_EQ(score, 600);
  EXPECT_EQ(CountActive(debris), 20) << "a burst for each";
}

TEST_F(Stage1WavesTest, TheShipTakesOneHitFromTwoDivers) {
  stageSeconds = 42;
  enemies[2] = EnemyRecord{100, 100, 0, 0, 0, 0, 0, 1, 0};
  enemies[6] = EnemyRecord{110, 100, 0, 0, 0, 0, 0, 1, 0};
  // Offsets from the moved divers are (20, 10) and (10, 10), so both overlap the ship. Once the
  // first hit sets state 1, the second diver no longer tests the ship.
  playerX = 120;
  playerY = 120;
  UpdateDivers();
  EXPECT_EQ(energy, 4);
  EXPECT_EQ(playerState, 1);
  EXPECT_EQ(enemies[2].active, 1);
  EXPECT_EQ(enemies[6].active, 1);
  // Exploding, the ship is not tested again.
  UpdateDivers();
  EXPECT_EQ(energy, 4);
}

// ---- Rocks ----------------------------------------------------------------------------------------
TEST_F(Stage1WavesTest, AKilledRockSplitsIntoTheFirstFreeRecords) {
  stageSeconds = 85;
  playerState = 1;
  MakeRock(enemies[3], 1, 100, 100, 0);
  enemies[3].hp = 1;
  enemies[0].active = 1;  // something else holds record 0
  enemies[0].y = -400;
  // The rock moves to (100, 102), so the shot sits at offset (10, 8), inside its box.
  playerShots[4] = PlayerShot{110, 110, 1};
  UpdateRocks();
  EXPECT_EQ(score, 300);
  EXPECT_TRUE(Played(rockSound));
  EXPECT_EQ(CountActive(debris), 0) << "rocks leave no debris";
  // The parent's record is freed first: the first fragment takes record 1, the second record 2.
  const EnemyRecord* f1 = &enemies[1];
  const EnemyRecord* f2 = &enemies[2];
  EXPECT_EQ(f1->active, 1);
  EXPECT_EQ(f2->active, 1);
  EXPECT_EQ(enemies[3].active, 0);
  for (const EnemyRecord* f : {f1, f2}) {
    EXPECT_EQ(f->x, 100);
    EXPECT_EQ(f->y, 102) << "at the parent's place after its move";
    EXPECT_EQ(f->kind, 2);
    EXPECT_EQ(f->hp, 3);
    EXPECT_EQ(f->size, 64);
    EXPECT_EQ(f->dy, 1);
  }
  EXPECT_EQ(f1->dx, 1);
  EXPECT_EQ(f2->dx, -1);
}

TEST_F(Stage1WavesTest, ARockKilledInAFullPoolLeavesOneFragmentMovingRight) {
  stageSeconds = 85;
  playerState = 1;
  // Every record holds a large rock. Those at y -300 stay far from the shot at (100, 100).
  for (int i = 0; i < kEnemyCount; ++i) MakeRock(enemies[i], 1, 30 * i, -300, 0);
  MakeRock(enemies[4], 1, 100, 100, 0);
  enemies[4].hp = 1;
  playerShots[0] = PlayerShot{100, 100, 1};
  UpdateRocks();
  EXPECT_EQ(CountActive(enemies), kEnemyCount);
  EXPECT_EQ(enemies[4].kind, 2);
  // The first fragment, with dx +1, takes the freed record 4. There is no room for the second one.
  EXPECT_EQ(enemies[4].dx, 1);
  EXPECT_EQ(enemies[4].hp, 3);
  EXPECT_EQ(score, 300);
}

TEST_F(Stage1WavesTest, AFragmentLaterInThePoolMeetsTheSameSpentShot) {
  stageSeconds = 85;
  playerState = 1;
  MakeRock(enemies[0], 2, 100, 100, 1);
  enemies[0].hp = 1;
  // The medium rock moves to (101, 101), so the shot is at offset (9, 9). Its fragments spawn at
  // that spot, where the same shot also covers them.
  playerShots[0] = PlayerShot{110, 110, 1};
  UpdateRocks();
  // Record 0 took the first small fragment (already passed); record 1 the second, which the
  // same shot then destroyed.
  EXPECT_EQ(enemies[0].active, 1);
  EXPECT_EQ(enemies[0].kind, 3);
  EXPECT_EQ(enemies[0].dx, 1);
  EXPECT_EQ(enemies[1].active, 0);
  EXPECT_EQ(enemies[1].kind, 3);
  // Two kills of 300: the medium rock, then the second small fragment, which the spent shot still
  // destroys later in the same frame.
  EXPECT_EQ(score, 600);
}

TEST_F(Stage1WavesTest, AWholeLargeRockTakesElevenKillsWorth2100) {
  stageSeconds = 85;
  playerState = 1;
  MakeRock(enemies[0], 1, 150, 100, 0);
  int shots = 0;
  // Each frame puts a shot at the first active rock's position before its move. A fall of 1 or 2
  // keeps the shot within the box's -16 reach.
  for (int frame = 0; frame < 100 && CountActive(enemies) > 0; ++frame) {
    for (const EnemyRecord& e : enemies) {
      if (e.active) {
        playerShots[0] = PlayerShot{e.x, e.y, 1};
        ++shots;
        break;
      }
    }
    UpdateRocks();
  }
  EXPECT_EQ(CountActive(enemies), 0);
  // One large, two medium and four small rocks are seven kills of 300. Total hp is 6 + 2·3 + 4 =
  // 16, which bounds the shots needed.
  EXPECT_EQ(score, 2100);
  EXPECT_LE(shots, 6 + 2 * 3 + 4);
}

// ---- Gunners' fire --------------------------------------------------------------------------------
// Eleven gunners on one spot, standing at (gx, gy) when they fire; rolls chosen so that only the
// fire wanted happens.
void PrepareGunners(int gx, int gy, bool straight, bool aimed) {
  // Each gunner stands 5 above gy, so its move of 5 puts it at (gx, gy) when it fires.
  for (auto& e : enemies) e = EnemyRecord{gx, gy - 5, 0, 0, 0, 0, 0, 1, 0};
  std::fill(std::begin(enemyShots), std::end(enemyShots), EnemyShot{});
  SetGameRandState(FindRandState([&](Lcg& g) {
    // The rolls are drawn in the routine's order: Roll(41) = 10 means straight fire, which then
    // draws one Roll(11) pick; Roll(81) = 10 means aimed fire. Any pick hits a gunner at the same
    // spot.
    return (g.Roll(41) == 10) == straight && (straight ? (g.Roll(11), true) : true) && (g.Roll(81) == 10) == aimed;
  }));
  stageSeconds = 192;
  playerState = 1;
}

TEST_F(Stage1WavesTest, StraightFireLeavesTheGunnerDownwardAt8) {
  PrepareGunners(100, 100, true, false);
  UpdateGunners();
  EXPECT_EQ(enemyShots[0].active, 1);
  EXPECT_EQ(enemyShots[0].dx, 0);
  EXPECT_EQ(enemyShots[0].dy, 8);
  // The shot starts at (gx + 10, gy) = (110, 100) and flies 8 in the same frame.
  EXPECT_EQ(enemyShots[0].x, 110);
  EXPECT_EQ(enemyShots[0].y, 108) << "fired and flown in the same frame";
  EXPECT_EQ(enemyShots[1].active, 0);
}

TEST_F(Stage1WavesTest, AimedFireThroughWholeDegrees) {
  struct Case {
    const char* name;
    int shipX, shipY;
    int dx, dy;
  } cases[] = {
      {"straight below", 100, 300, 0, 8},
      {"level to the right", 300, 100, 8, 0},
      {"level to the left", 0, 100, -8, 0},
      {"45 degrees right", 300, 300, 5, 5},
      {"45 degrees left", -100, 300, -5, 5},
      {"straight above truncates to 269 degrees", 100, 0, 0, -7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrepareGunners(100, 100, false, true);
    playerX = c.shipX;
    playerY = c.shipY;
    UpdateGunners();
    ASSERT_EQ(enemyShots[0].active, 1);
    EXPECT_EQ(enemyShots[0].dx, c.dx);
    EXPECT_EQ(enemyShots[0].dy, c.dy);
    EXPECT_EQ(enemyShots[0].x, 110 + c.dx);
    EXPECT_EQ(enemyShots[0].y, 100 + c.dy);
  }
}

TEST_F(Stage1WavesTest, AnEmptyPickRetriesWithTheNextFreeBulletRecord) {
  stageSeconds = 192;
  playerState = 1;
  enemies[5] = EnemyRecord{200, 95, 0, 0, 0, 0, 0, 1, 0};
  // An active bullet record is skipped without drawing a pick.
  enemyShots[1] = EnemyShot{50, 50, 0, 0, 1};  // passed without a pick
  SetGameRandState(FindRandState([](Lcg& g) {
    // Record 0's pick misses gunner 5 and is wasted. Record 1 is skipped. Record 2's pick of 5
    // fires from gunner 5 at (200, 100), giving (210, 108) after one flight.
    return g.Roll(41) == 10 && g.Roll(11) != 5 && g.Roll(11) == 5 && g.Roll(81) != 10;
  }));
  UpdateGunners();
  EXPECT_EQ(enemyShots[0].active, 0);
  EXPECT_EQ(enemyShots[2].active, 1);
  EXPECT_EQ(enemyShots[2].x, 210);
  EXPECT_EQ(enemyShots[2].y, 108);
}

TEST_F(Stage1WavesTest, FireRollsWithNoGunnerFireNothing) {
  stageSeconds = 192;
  SetGameRandState(FindRandState([](Lcg& g) {
    if (g.Roll(41) != 10) return false;
    // Straight fire draws one pick for each free bullet record. With no active gunner, every pick
    // fires nothing.
    for (int pick = 0; pick < kEnemyShotCount; ++pick) g.Next();
    return g.Roll(81) != 10;
  }));
  const uint32_t before = GetGameRandState();
  UpdateGunners();
  for (const EnemyShot& b : enemyShots) EXPECT_EQ(b.active, 0);
  // R(41), one pick per free bullet record, R(81).
  EXPECT_EQ(DrawsSince(before), 2 + kEnemyShotCount);
}

TEST_F(Stage1WavesTest, EnemyBulletsFlyAndEndAtTheWindowEdges) {
  struct Case {
    EnemyShot start;
    int x, y;
    bool alive;
  } cases[] = {
      {{100, 100, 0, 8, 1}, 100, 108, true},  {{100, 440, 0, 8, 1}, 100, 448, true},
      {{100, 442, 0, 8, 1}, 100, 450, false}, {{5, 100, -8, 0, 1}, -3, 100, false},
      {{377, 100, 8, 0, 1}, 385, 100, false}, {{100, 8, 0, -8, 1}, 100, 0, false},
  };
  stageSeconds = 192;
  for (const Case& c : cases) {
    std::fill(std::begin(enemyShots), std::end(enemyShots), EnemyShot{});
    enemyShots[0] = c.start;
    // No fire is rolled, so each case sees only the one placed bullet's flight.
    SetGameRandState(FindRandState([](Lcg& g) { return g.Roll(41) != 10 && g.Roll(81) != 10; }));
    harness::ClearRecords();
    UpdateGunners();
    EXPECT_EQ(enemyShots[0].x, c.x);
    EXPECT_EQ(enemyShots[0].y, c.y);
    // y 448 survives, while y 450, y 0, x -3 and x 385 all end the bullet.
    EXPECT_EQ(enemyShots[0].active, c.alive ? 1 : 0);
    EXPECT_EQ(CountDrawsOf(enemyShotImage), 1) << "drawn also on the frame it ends";
  }
}

// ---- Schedule -------------------------------------------------------------------------------------
TEST_F(Stage1WavesTest, TheScheduleHandsTheEnemiesPoolFromWaveToWave) {
  struct Case {
    int second;
    const int* image;  // what an active record is drawn as; null: nothing walks the pool
  } cases[] = {
      {10, nullptr},     {11, &diverImage1}, {44, &diverImage1},   {45, nullptr},       {46, &rockImage1},
      {94, &rockImage1}, {95, nullptr},      {96, &swayerImage1},  {144, &swayerImage1}, {145, nullptr},
      {146, &gunnerImage}, {195, &gunnerImage}, {196, nullptr},    {197, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.second);
    std::fill(std::begin(enemies), std::end(enemies), EnemyRecord{});
    MakeRock(enemies[0], 1, 200, 200, 0);
    // Step 54 keeps a swayer walking the pool from moving the rock sideways, so x stays at 200.
    enemies[0].step = 54;
    stageSeconds = c.second;
    energy = 0;  // no spawns beyond the rocks'
    playerState = 1;
    harness::ClearRecords();
    // Only the wave that owns the current second walks the pool. The draw at x 200 shows which
    // image that wave uses for record 0.
    RunWaves(kStage1.waves);
    int drawn = 0;
    for (const auto& d : harness::FrameDraws()) drawn += d.kind == harness::DrawRecord::Image && d.x == 200;
    if (c.image) {
      EXPECT_EQ(CountDrawsOf(*c.image), drawn);
      EXPECT_EQ(drawn, 1);
    } else {
      EXPECT_EQ(drawn, 0);
      // When no wave walks the pool, the rock is neither moved nor drawn.
      EXPECT_EQ(enemies[0].y, 200);
    }
  }
}

}  // namespace
