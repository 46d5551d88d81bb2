// The player's ship: its frame (movement, extends, firing, the shots' flight, the hits on the ship
// and on the boss, the explosion, blinking and respawn), a hit on it, and a pull on it.
#pragma once

#include "stage_kit/stage.h"

// Once per frame while the ship has energy.
void UpdatePlayer();

// The one consequence of any hit on the ship: one energy, and the ship explodes where it was.
void HitPlayer();

// Moves the ship `pixels` up while it is not above the top edge.
inline void PullShip(int pixels) {
  if (playerY >= 0) playerY -= pixels;
}
