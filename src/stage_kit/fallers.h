// Actors that fall straight down the window, and the pull that drags the ship toward the top.
#pragma once

#include "stage_kit/stage.h"

namespace detail {
inline int ImageOf(int image, const EnemyRecord&) { return image; }
template <typename ImageFunction>
int ImageOf(const ImageFunction& imageOf, const EnemyRecord& e) {
  return imageOf(e);
}
}  // namespace detail

// Draws every active record at its position, then moves it `fall` pixels down and frees it once it
// has reached the bottom edge, so it shows once more on the frame it leaves. `image` is a handle,
// or a function giving the handle for a record.
template <typename Image>
void DrawAndFall(EnemyRecord (&pool)[kEnemyCount], const Image& image, int fall) {
  for (EnemyRecord& e : pool) {
    if (e.active == 0) continue;
    DrawImage(e.x, e.y, detail::ImageOf(image, e), 1);
    e.y += fall;
    if (e.y >= kScreenHeight) e.active = 0;
  }
}

// Moves the ship `pixels` up while it is not above the top edge.
inline void PullShip(int pixels) {
  if (playerY >= 0) playerY -= pixels;
}
