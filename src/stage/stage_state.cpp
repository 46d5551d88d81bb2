// The one object that holds the play state declared in stage.h.
#include "stage/stage.h"

PlayState playState;
