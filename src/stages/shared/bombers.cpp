// The bombers' frame.
#include "stages/shared/bombers.h"

namespace {

constexpr int kDropChance = 61;

}  // namespace

void RunBombers(const SpawnRule& spawn, const ActorKind& bomber) {
  // Every caller gets the same fireball kind and drop chance; only the spawn rule and the bomber
  // kind differ.
  RunCarriers(bomber, bombers::kKinds[bombers::kFireball], kDropChance, spawn);
}
