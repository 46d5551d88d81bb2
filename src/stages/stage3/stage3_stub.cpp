// Placeholder gold and slimes until they land.
#include "stages/stage3/stage3.h"

void UpdateGoldAndSlimes() {}
void Stage3Waves() {}
