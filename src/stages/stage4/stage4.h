// Stage 4: the first boss again, and the moment it falls, the second.
#pragma once

struct StageDef;
extern const StageDef kStage4;  // what RunStage4 hands the stage frame
