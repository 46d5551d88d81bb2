// The objects that hold the play state declared in stage.h, and its reset.
#include "stage_kit/stage.h"

RunState runState;
ClockState clockState;
BossState bossState;
ShipState shipState;
Pools pools;
Handles handles;

namespace {

// The groups kept outside the kit, each joined once, before main, by its ResetsWithPlayState.
const ResetsWithPlayState* firstGroupKeptOutside = nullptr;

}  // namespace

ResetsWithPlayState::ResetsWithPlayState(void* what, void (*reset)(void*))
    : what_(what), reset_(reset), next_(firstGroupKeptOutside) {
  firstGroupKeptOutside = this;
}

void ResetPlayState() {
  runState = RunState{};
  clockState = ClockState{};
  bossState = BossState{};
  shipState = ShipState{};
  pools = Pools{};
  handles = Handles{};
  for (const ResetsWithPlayState* g = firstGroupKeptOutside; g != nullptr; g = g->next_) g->reset_(g->what_);
}
