// The steering of the test players: pad bits that hold the shot, stay low and keep under the boss
// while one is up (weaving across the window while none is). Reads only the play state, so any
// backend's test driver can use it.
#pragma once

int AimPad(int frame);
