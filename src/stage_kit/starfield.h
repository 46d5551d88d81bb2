// The starfield behind every stage.
#pragma once

void InitStarfield();
void InitStarfieldFast();  // stars three times as fast
void DrawStarfield();      // draws and moves every star
