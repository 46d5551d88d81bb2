// The full-window and large pictures, drawn by short routines instead of grids.
#pragma once

#include <vector>

#include "common/draw.h"
#include "common/palette.h"
#include "pictures/sprites.h"

namespace assets {

// Draws the title, the story background, the cockpit, the text box, the two portraits, the clear
// lettering and the firework burst. The sprites already built are given so the title can show
// the player's ship.
void DrawBigPictures(const Palette& pal, const Font& font, const std::vector<NamedImage>& sprites,
                     std::vector<NamedImage>* out);

}  // namespace assets
