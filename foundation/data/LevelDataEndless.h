#pragma once
#include <vector>

#include "foundation/data/ItemDetail.h"
#include "foundation/data/TrapDetail.h"

// One road piece of Endless races, picked by difficulty.
struct LevelDataEndless {
    int difficulty = 0;
    int length = 100;  // road units
    int trapCount = 0;
    int itemCount = 0;
    std::vector<TrapDetail> trapDetail;
    std::vector< ::ItemDetail> ItemDetail;  // pick-ups; the field bears its record's name
};
