#pragma once
#include <vector>

#include "foundation/data/ItemDetail.h"
#include "foundation/data/TrapDetail.h"

// A Special level (every fifth Mission level).
struct SpecialLevelData {
    int index = 5;
    int timePlay = 100;  // s
    int trapCount = 0;
    int itemCount = 0;
    std::vector<TrapDetail> trapDetail;
    std::vector< ::ItemDetail> ItemDetail;  // pick-ups; the field bears its record's name
};
