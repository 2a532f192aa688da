#pragma once
#include <string>
#include <vector>

#include "foundation/data/ChallangeType.h"

// One Challenge level: its goal and the difficulties of its successive road parts.
struct ChallengeLevelData {
    std::string name;  // 1-based row number
    int index = 0;     // 0-based row number
    ChallangeType challangeType = ChallangeType::NearMiss;
    int point = 1000;  // the goal's target count
    int maxTime = 30;  // s
    int totalPart = 5;
    std::vector<int> partList;
};
