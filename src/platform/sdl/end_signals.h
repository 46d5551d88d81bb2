// The signals that end the game as closing its window does, beside the SIGINT and SIGTERM that SDL
// already turns into a quit request: SIGHUP (the terminal that started the game was closed) and
// SIGQUIT (Ctrl+\), whose default actions would end the program on the spot, without its sound,
// window, settings and frame log put away. Systems without them (Windows) have nothing to watch.
#pragma once

namespace end_signals {

// From now on SIGHUP and SIGQUIT only note that they came (a signal that was being ignored when
// the game started, as under nohup, stays ignored).
void Watch();
// Gives them back the actions they had before Watch.
void Stop();
// True once one of them has come since Watch.
bool Arrived();

}  // namespace end_signals
