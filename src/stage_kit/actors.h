// The one per-frame update of every pool of moving actors: falling, rising, swaying, moving at their
// own speed, or flying as bullets. What differs is data (a Motion); the walk is always the same:
// every active record in slot order is drawn, moved and ended, in the order its Motion says.
// Also the one aim at the ship that aimed bullets take.
#pragma once

#include <cstddef>

#include "platform/platform.h"
#include "stage_kit/constants.h"
#include "stage_kit/pool.h"
#include "stage_kit/stage.h"

// Where an actor's life ends, tested after its move: at or past the bottom edge, at or above the
// top edge, or at or past any edge.
enum class Exit { Bottom, Top, AnyEdge };

// Where an actor is drawn in its frame: where it was, before its move (so it shows once more on the
// frame it leaves), or where it arrives.
enum class Drawn { BeforeMove, AfterMove };

// How a pool's actors move each frame.
struct Motion {
  int dx, dy;            // pixels a frame; for actors of their own speed, the speed a new record starts with
  int sway;              // x also moves by sway * swayTable[step], the record's step advanced first; 0: none
  bool ownSpeed;         // each record moves by its own speed (dx, dy; a bullet's always does)
  Exit exit;
  Drawn drawn;
  double slowdown;       // a boss bullet past its fast frames moves by its speed divided by this
  bool mirrored;         // a boss bullet is drawn mirrored, its rotation negated
};

constexpr Motion Fall(int pixels) { return {0, pixels, 0, false, Exit::Bottom, Drawn::BeforeMove, 1, false}; }
constexpr Motion Rise(int pixels) { return {0, -pixels, 0, false, Exit::Top, Drawn::BeforeMove, 1, false}; }
constexpr Motion SwayDown(int sway, int pixels) {
  return {0, pixels, sway, false, Exit::Bottom, Drawn::BeforeMove, 1, false};
}
// Down at the record's own speed, which a new record takes from (dx, dy).
constexpr Motion OwnSpeedDown(int dx, int dy) { return {dx, dy, 0, true, Exit::Bottom, Drawn::BeforeMove, 1, false}; }
// A bullet at its own speed until it reaches an edge.
constexpr Motion Flight(Drawn drawn, double slowdown = 1, bool mirrored = false) {
  return {0, 0, 0, true, Exit::AnyEdge, drawn, slowdown, mirrored};
}

namespace detail {

constexpr double kDegToRad = 0.017453292;  // the rotated drawing's own factor

inline void Advance(EnemyRecord& e, const Motion& m) {
  if (m.sway != 0) {
    AdvanceStep(e.step);
    e.x += m.sway * swayTable[e.step];
  }
  if (m.ownSpeed) {
    e.x += e.dx;
    e.y += e.dy;
  } else {
    e.x += m.dx;
    e.y += m.dy;
  }
}
inline void Advance(EnemyShot& s, const Motion&) {
  s.y += s.dy;
  s.x += s.dx;
}
inline void Advance(BurstShot& s, const Motion&) {
  s.x += s.vx;
  s.y += s.vy;
}
// Full speed while fastFrames lasts, then the speed divided by the slowdown.
inline void Advance(BossShot& b, const Motion& m) {
  if (b.fastFrames > 0) {
    --b.fastFrames;
    b.x += b.vx;
    b.y += b.vy;
  } else {
    b.x += b.vx / m.slowdown;
    b.y += b.vy / m.slowdown;
  }
}

// Drawn at its position, whole pixels cut toward zero; a boss bullet centred there, turned to its
// heading.
template <typename Record>
void Draw(const Record& r, int image, const Motion&) {
  DrawImage(static_cast<int>(r.x), static_cast<int>(r.y), image, 1);
}
inline void Draw(const BossShot& b, int image, const Motion& m) {
  DrawImageRotated(static_cast<int>(b.x), static_cast<int>(b.y), 1.0, (m.mirrored ? -b.angle : b.angle) * kDegToRad,
                   image, 1, m.mirrored ? 1 : 0);
}

template <Exit kExit, typename Record>
bool HasLeft(const Record& r) {
  if constexpr (kExit == Exit::Bottom) {
    return r.y >= kScreenHeight;
  } else if constexpr (kExit == Exit::Top) {
    return r.y <= 0;
  } else {
    return AtOrPastAnEdge(r.x, r.y);
  }
}

// The walk itself, with where the actor is drawn and where it ends fixed for the whole pool (and
// the image and motion its own copies, which the drawing cannot change).
template <Drawn kDrawn, Exit kExit, typename Record, std::size_t N, typename Image>
void Walk(Record (&pool)[N], Image image, Motion m) {
  for (Record& r : pool) {
    if (r.active == 0) continue;
    if constexpr (kDrawn == Drawn::BeforeMove) Draw(r, ValueFor(image, r), m);
    Advance(r, m);
    if constexpr (kDrawn == Drawn::AfterMove) Draw(r, ValueFor(image, r), m);
    if (HasLeft<kExit>(r)) r.active = 0;
  }
}

template <Drawn kDrawn, typename Record, std::size_t N, typename Image>
void WalkToExit(Record (&pool)[N], Image image, Motion m) {
  switch (m.exit) {
    case Exit::Bottom:
      return Walk<kDrawn, Exit::Bottom>(pool, image, m);
    case Exit::Top:
      return Walk<kDrawn, Exit::Top>(pool, image, m);
    case Exit::AnyEdge:
      break;
  }
  Walk<kDrawn, Exit::AnyEdge>(pool, image, m);
}

}  // namespace detail

// Draws, moves and ends every active record of the pool by the motion. `image` is a handle, or a
// function giving the handle for a record.
template <typename Record, std::size_t N, typename Image>
void MoveActors(Record (&pool)[N], const Image& image, const Motion& motion) {
  if (motion.drawn == Drawn::BeforeMove) {
    detail::WalkToExit<Drawn::BeforeMove>(pool, image, motion);
  } else {
    detail::WalkToExit<Drawn::AfterMove>(pool, image, motion);
  }
}

// ---- Aiming at the ship -------------------------------------------------------------------------
// The aim from (x, y) at the ship, both top-left corners, in degrees plus 360, measured with x
// mirrored: a step toward the ship is (-cos, sin) of it (AimedStep).
inline double AimAtShip(int x, int y) {
  return Degrees(Atan2(static_cast<double>(playerY - y), static_cast<double>(x - playerX))) + 360;
}

struct Step {
  int dx, dy;
};

// A step of `speed` along an aim of AimAtShip (or one turned from it), each part cut toward zero.
inline Step AimedStep(double aim, double speed) {
  const double r = Radians(aim);
  return {static_cast<int>(-speed * Cos(r)), static_cast<int>(speed * Sin(r))};
}
