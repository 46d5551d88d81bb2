// Fireworks of the clear sequence.
#pragma once

void UpdateFireworks();  // now and then a new one; draws, sounds and ends those shown
