// Decoding a PNG file image with libpng into the SDL surface SDL_image's PNG loader would make of
// it, reading only the chunks that make the pixels. Internal to the image store.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace png_reader {

// A new surface of the picture: the same format, pixels, palette and colour key as SDL_image 2.6
// gives for the file. Only the header, palette, transparency, data and end chunks are read; every
// other chunk (text, colour profiles, suggested palettes, unknown ones) is passed over unread, so
// whatever a file carries besides its pixels costs no memory and no more time than reading past
// it. libpng's messages never reach the terminal: nullptr, with *problem set to what went wrong
// (in libpng's words), when the file cannot be decoded.
SDL_Surface* Decode(const uint8_t* file, size_t size, std::string* problem);

}  // namespace png_reader
