// Keyboard and joypad for the SDL backend, seen by the game as DirectInput scan codes and pad bits.
// Key state follows the key events that the backend's message pump hands over.
#pragma once

#include <SDL.h>

namespace sdl_input {

// Opens the first joypad if one is plugged in; later ones are picked up from device events.
void Open();
void Close();
// Called before each round of events: lets go of keys tapped and released in the previous round.
void BeginPump();
// Key presses and releases, device arrival and removal.
void HandleEvent(const SDL_Event& event);
// Forgets every key (a new window, or the window lost the keyboard).
void ReleaseAllKeys();

// Pad bits of the open joypad: stick, hat or d-pad directions and buttons 1 to 10.
int JoypadBits();

}  // namespace sdl_input
