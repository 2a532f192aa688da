#pragma once
// One AI car: a traffic car or a rival, by its kind and group.
#include <string>

#include "engine/io/JsonMap.h"
#include "foundation/data/EnumJson.h"
#include "foundation/data/BotId.h"
#include "foundation/data/BotType.h"

struct AIData {
    std::string name;    // "Bot n"
    std::string prefab;  // template name
    BotType botType = BotType::Random;
    BotId botId = BotId::Default;

    static void Fields(engine::JsonFields<AIData>& f) {
        f("name", &AIData::name)("prefab", &AIData::prefab)("botType", &AIData::botType)("botId", &AIData::botId);
    }
};
