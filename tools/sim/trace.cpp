// The runner's per-frame trace: one JSON object a line, the same bytes for the same inputs.
#include "sim.h"
#include "stage_kit/stage.h"

namespace sim {

// Each pool is written as its CountActive count, not as its records. The fields come in a fixed
// order with integer formats only, so the same inputs give the same bytes. scene is put between
// quotes as given.
void WriteTraceLine(std::FILE* out, int frame, const char* scene) {
  std::fprintf(out,
               "{\"frame\":%d,\"scene\":\"%s\",\"stageSeconds\":%d,\"score\":%d,\"energy\":%d,"
               "\"hiScore\":%d,\"playerX\":%d,\"playerY\":%d,\"playerState\":%d,\"bossPhase\":%d,"
               "\"bossHp\":%d,\"bossX\":%d,\"bossY\":%d,\"pools\":{\"playerShots\":%d,"
               "\"enemyShots\":%d,\"enemies\":%d,\"extraEnemies\":%d,\"risers\":%d,"
               "\"bossShots\":%d,\"burstShots\":%d,\"debris\":%d,\"fireworks\":%d}}\n",
               frame, scene, stageSeconds, score, energy, hiScore, playerX, playerY, playerState,
               bossPhase, bossHp, bossX, bossY, CountActive(playerShots), CountActive(enemyShots),
               CountActive(enemies), CountActive(extraEnemies), CountActive(risers),
               CountActive(bossShots), CountActive(burstShots), CountActive(debris),
               CountActive(fireworks));
}

}  // namespace sim
