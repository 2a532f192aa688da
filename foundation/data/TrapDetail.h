#pragma once
#include <string>

// One traffic pattern of a level: a line of the trap table placed at a distance.
struct TrapDetail {
    int trapIndex = 0;    // line of the trap table, 0-based
    int trapPostion = 0;  // road units from the start (or from the part's start)
    // "0" (random traffic), or one digit per trap-table column: character k belongs to
    // column k and gives the BotType of that lane's car.
    std::string trapSpec;

    bool operator==(const TrapDetail&) const = default;
};
