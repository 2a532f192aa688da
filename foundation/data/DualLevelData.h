#pragma once
#include <string>
#include <vector>

// One Dual level: its length and the difficulties of its road parts.
struct DualLevelData {
    std::string name;  // 1-based row number
    int index = 0;     // 0-based row number
    int length = 1000;  // road units
    int totalPart = 5;
    std::vector<int> partList;
};
