#pragma once
#include "engine/io/JsonMap.h"
#include "foundation/data/EnumJson.h"

// Per Mission level: how many crash and time-out losses the level tolerates before the
// race eases it.
struct LevelCustomConfig {
    int crashCount = 0;
    int timeOutCount = 0;

    static void Fields(engine::JsonFields<LevelCustomConfig>& f) {
        f("crashCount", &LevelCustomConfig::crashCount, 0, 1000)("timeOutCount", &LevelCustomConfig::timeOutCount, 0, 1000);
    }
    bool operator==(const LevelCustomConfig&) const = default;
};
