#include "platform/sdl/end_signals.h"

#include <csignal>

#if defined(SIGHUP) && defined(SIGQUIT) && !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#define MM2_END_SIGNALS 1
#endif

#ifdef MM2_END_SIGNALS

namespace {

constexpr int kSignals[] = {SIGHUP, SIGQUIT};
constexpr int kCount = sizeof(kSignals) / sizeof(kSignals[0]);

volatile std::sig_atomic_t arrived = 0;
struct sigaction before[kCount];
bool installed[kCount] = {};

// Only a flag is set: the game's loop sees it at its next look at the messages and ends there.
void Note(int /*signal*/) { arrived = 1; }

}  // namespace

namespace end_signals {

void Watch() {
  arrived = 0;
  for (int i = 0; i < kCount; ++i) {
    if (installed[i]) continue;
    struct sigaction now {};
    if (sigaction(kSignals[i], nullptr, &now) != 0 || now.sa_handler != SIG_DFL) continue;
    struct sigaction note {};
    note.sa_handler = Note;
    sigemptyset(&note.sa_mask);
    note.sa_flags = SA_RESTART;
    if (sigaction(kSignals[i], &note, &before[i]) == 0) installed[i] = true;
  }
}

void Stop() {
  for (int i = 0; i < kCount; ++i) {
    if (installed[i]) sigaction(kSignals[i], &before[i], nullptr);
    installed[i] = false;
  }
}

bool Arrived() { return arrived != 0; }

}  // namespace end_signals

#else

namespace end_signals {

void Watch() {}
void Stop() {}
bool Arrived() { return false; }

}  // namespace end_signals

#endif
