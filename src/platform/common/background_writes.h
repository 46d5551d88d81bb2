// The files the game keeps (the best score, the settings) are written away from the frame, on a
// thread of their own: a write waits on the disk (each one is flushed to it, twice) and on any
// other game holding the same file, and neither may hold up a frame. Of each kind of write only
// the newest waiting one is kept: a score that rose three times while the disk was busy is written
// once, at its newest value.
#pragma once

#include <functional>

namespace background_writes {

enum class Slot { BestScore, Settings, Count };

// Runs job on the writer thread (started when first needed), in place of any job of the same slot
// that has not begun yet. Where there are no threads (the browser), runs it at once.
void Post(Slot slot, std::function<void()> job);

// Returns once every job posted so far has run; the thread ends (a later Post starts it again).
void Finish();

}  // namespace background_writes
