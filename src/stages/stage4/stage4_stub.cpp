// Placeholder boss block of stage 4 until it lands.
#include "stages/stage4/stage4.h"

void Stage4BossBlock() {}
int Stage4Clear() { return 0; }
