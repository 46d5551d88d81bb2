// The objects that hold the play state declared in stage.h.
#include "stage_kit/stage.h"

RunState runState;
ClockState clockState;
BossState bossState;
ShipState shipState;
Pools pools;
Handles handles;

void ResetPlayState() {
  runState = RunState{};
  clockState = ClockState{};
  bossState = BossState{};
  shipState = ShipState{};
  pools = Pools{};
  handles = Handles{};
}
