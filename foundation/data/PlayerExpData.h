/*
 * Keeps the level conditions in one vector, bound to a JSON key of the same name.
 */
#pragma once
// The player-level table.
#include <vector>

#include "foundation/data/PlayerLevelCondition.h"

struct PlayerExpData {
    std::vector<PlayerLevelCondition> playerLevelConditions;

    static void Fields(engine::JsonFields<PlayerExpData>& f) {
        f("playerLevelConditions", &PlayerExpData::playerLevelConditions);
    }
};
