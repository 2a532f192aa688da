#pragma once
#include <string>
#include <vector>

// One Event level: its length and the difficulties of its road parts.
struct EventLevelData {
    std::string name;  // 1-based row number
    int index = 0;     // 0-based row number
    int length = 1000;  // road units
    int aiscaleSpeed = 0;  // read by nothing
    int totalPart = 5;
    std::vector<int> partList;
};
