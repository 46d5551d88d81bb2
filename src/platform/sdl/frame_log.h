// The real window's opt-in frame log, for measuring the game as it runs: with the environment
// variable MM2_FRAME_LOG naming a file, every flip writes one line to it.
#pragma once

namespace frame_log {

// Opens the file MM2_FRAME_LOG names (nothing when it is unset). A file that cannot be opened or
// written gives one line on standard error, naming it and why, and the log stops there.
void Open();
// One line: the flip's number (from 1), the moment it ended on a steady clock in milliseconds, the
// CPU time the calling thread has used so far in milliseconds, and 1 when a picture went to the
// window (0 when the frame was the one already on screen).
void Flip(bool shown);
void Close();

}  // namespace frame_log
