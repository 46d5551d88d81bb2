// Stage 2's six waves: arrow rain, archers, fire rain and bombers.
#include "platform/platform.h"
#include "stage_kit/kinds.h"
#include "stages/shared/bombers.h"
#include "stages/stage2/stage2.h"
#include "stages/stage2/tables.h"

using namespace stage2;

namespace {

constexpr int kArcherDropChance = 13;

const ActorKind& kFireball = bombers::kKinds[bombers::kFireball];

}  // namespace

void UpdateArrowRainA() { RunKind(enemies, kKinds[kArrow], kWaves[kArrowRainA].spawn); }
void UpdateArrowRainB() { RunKind(enemies, kKinds[kArrow], kWaves[kArrowRainB].spawn); }
// Fireballs cannot be shot: shots fly through them.
void UpdateFireRainA() { RunKind(enemies, kFireball, kWaves[kFireRainA].spawn); }
void UpdateFireRainB() { RunKind(enemies, kFireball, kWaves[kFireRainB].spawn); }

void UpdateArchers() { RunCarriers(kKinds[kArcher], kKinds[kArrow], kArcherDropChance, kWaves[kArchers].spawn); }

void UpdateBombers() { RunBombers(kWaves[kBombers].spawn, bombers::kKinds[bombers::kBomber]); }
