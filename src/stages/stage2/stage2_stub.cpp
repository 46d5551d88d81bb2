// Placeholder pull, waves and boss of stage 2 until they land.
#include "stages/stage2/stage2.h"

void Stage2Pull() {}
void UpdateArrowRainA() {}
void UpdateArrowRainB() {}
void UpdateArchers() {}
void UpdateFireRainA() {}
void UpdateFireRainB() {}
void UpdateBombers() {}
void Stage2Waves() {}
void Stage2BossBlock() {}
void UpdateBoss2Phase1() {}
void UpdateBoss2Phase2() {}
void UpdateBoss2Phase3() {}
