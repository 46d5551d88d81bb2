// The software framebuffer both backends draw into, and the image store behind the image handles.
// Internal to the platform: game code reaches it only through platform.h.
#pragma once

#include <cstdint>

namespace render {

// Makes the 385 x 450 framebuffer (black) and an empty image store. Safe to call again.
void Init();
// Frees every image and the framebuffer.
void Shutdown();
// 385 x 450 pixels, 0x00RRGGBB, row by row. Valid between Init and Shutdown.
const uint32_t* Pixels();

}  // namespace render
