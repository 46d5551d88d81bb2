// Definitions of the shared play state, the pools and the handles declared in stage.h.
#include "stage/stage.h"

int32_t hiScore, score, energy, extendLevel;

int32_t stageSeconds, secondToggle, gameOverTimer;
int32_t bossPhase, bossHp, bossX, bossY, bossDx, bossDy, bossMusicOn;
int32_t cycleTimer, volleyTimer, shotTimer, bossStep;
long long stageLastTime;
int32_t frameStart, clearSeconds;

int32_t playerX, playerY, playerState, playerTimer, blinkCounter, blastX, blastY;
int32_t shotMode, shotCooldown, padNow;

PlayerShot playerShots[kPlayerShotCount];
EnemyShot enemyShots[kEnemyShotCount];
EnemyRecord enemies[kEnemyCount];
EnemyRecord extraEnemies[kEnemyCount];
Riser risers[kRiserCount];
BossShot bossShots[kBossShotCount];
BurstShot burstShots[kBurstShotCount];
Star stars[kStarCount];
DebrisParticle debris[kDebrisCount];
Firework fireworks[kFireworkCount];

int starImage1 = -1, starImage2 = -1, starImage3 = -1;
int shipImage = -1, blastImage = -1, shotImage = -1, altShotImage = -1;
int enemyShotImage = -1, bossShotImage = -1;
int fireworkImage = -1, clearImage = -1, debrisImage = -1;
int bossImage = -1, boss2Image = -1;
int riserImage = -1, diverImage1 = -1, diverImage2 = -1;
int rockImage1 = -1, rockImage2 = -1, rockImage3 = -1;
int swayerImage1 = -1, swayerImage2 = -1, gunnerImage = -1;
int arrowImage = -1, archerImage = -1, fireballImage = -1, bomberImage1 = -1, bomberImage2 = -1;
int nuggetImage1 = -1, nuggetImage2 = -1, slimeImage = -1;
int fallingShotImages[6] = {-1, -1, -1, -1, -1, -1};
int burstShotImages[6] = {-1, -1, -1, -1, -1, -1};

int hitSound = -1, fireworkSound = -1, extendSound = -1;
int stageMusic = -1, bossMusic = -1;
int rockSound = -1, coinSound = -1;
