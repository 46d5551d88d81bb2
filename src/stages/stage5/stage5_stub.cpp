// Placeholder boss of stage 5 until it lands.
#include "stages/stage5/stage5.h"

void Stage5BossBlock() {}
int Stage5Clear() { return 0; }
void Stage5BossReturn() {}
void Stage5BossPhase1() {}
void Stage5BossPhase3() {}
void Stage5BossFinal() {}
