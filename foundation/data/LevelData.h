#pragma once
#include <string>
#include <vector>

#include "foundation/data/TrapDetail.h"

// One Mission level (a row of the Mission table).
struct LevelData {
    std::string name;   // 1-based row number
    int index = 0;      // 0-based row number
    int length = 1000;  // road units
    int trapCount = 0;
    int maxTime = 30;   // s
    std::vector<TrapDetail> trapDetail;
};
