// Game paths as the host's paths, for both backends.
#pragma once

#include <string>

// A game path ("MUSIC\\d.mp3", ".\\DATA\\g.png") as a path of this host, relative to the working
// directory, without a leading "./" (so each file has one spelling).
std::string HostPath(const char* gamePath);
