#pragma once
#include <string>

#include "engine/io/JsonMap.h"
#include "foundation/data/EnumJson.h"

// One player level: the experience needed to leave it. Entry i of the table is level i + 1.
struct PlayerLevelCondition {
    std::string name;  // "Level n"
    int index = 0;     // n
    float condition = 0;

    static void Fields(engine::JsonFields<PlayerLevelCondition>& f) {
        f("name", &PlayerLevelCondition::name)("index", &PlayerLevelCondition::index)
         ("condition", &PlayerLevelCondition::condition);
    }
};
