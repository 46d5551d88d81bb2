// Keyboard, joypad and touch for the SDL backend, seen by the game as DirectInput scan codes and pad
// bits. Their state follows the events that the backend's message pump hands over.
#pragma once

#include <SDL.h>

namespace sdl_input {

// Opens the first joypad if one is plugged in; later ones are picked up from device events.
void Open();
void Close();
// Called before each round of events: lets go of keys tapped and released in the previous round.
void BeginPump();
// The touch device of fingers the browser page hands over (from anywhere on the page).
constexpr SDL_TouchID kPageTouch = 0x6d6d32;
// Fingers on a screen, not on a touchpad (whose fingers move the pointer), and those the page
// hands over.
bool IsTouchScreen(SDL_TouchID id);

// Key presses and releases, fingers, device arrival and removal.
void HandleEvent(const SDL_Event& event);
// Forgets every key and finger (a new window, or the window lost the keyboard).
void ReleaseAllKeys();

// Whether the game asked for the Y or N key since the last call: it does while it offers to
// continue.
bool TakeChoiceAsked();

// Pad bits of the open joypad: stick, hat or d-pad directions and buttons 1 to 10.
int JoypadBits();

}  // namespace sdl_input
