#pragma once
#include <vector>

#include "foundation/data/TrapDetail.h"

// One road part of Challenge, Event and Dual races, picked by difficulty.
struct ChallengePartData {
    int difficulty = 0;
    int length = 100;  // road units
    int trapCount = 0;
    std::vector<TrapDetail> trapDetail;
};
