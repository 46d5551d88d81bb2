// Placeholder waves and boss of stage 1 until they land.
#include "stages/stage1/stage1.h"

#include "platform/platform.h"

int RandomRange(int hi, int lo) { return lo + Roll(hi - lo + 1); }
void UpdateRisers() {}
void UpdateDivers() {}
void UpdateRocks() {}
void UpdateSwayers() {}
void UpdateGunners() {}
void Stage1Waves() {}
void Stage1BossBlock() {}
void UpdateBoss1Phase1() {}
void UpdateBoss1Phase2() {}
void UpdateBoss1Phase3() {}
