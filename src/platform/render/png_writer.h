// Writing a picture as a PNG file with libpng. Internal to the image store.
#pragma once

#include <cstdint>

namespace png_writer {

// Writes width x height pixels of 0x00RRGGBB (rows `width` apart) to hostFile as an 8-bit RGB PNG.
// False, with the file removed, when it cannot be made or written whole; libpng's messages never
// reach the terminal.
bool SaveRgb(const uint32_t* pixels, int width, int height, const char* hostFile);

}  // namespace png_writer
