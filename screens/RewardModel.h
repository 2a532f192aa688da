#pragma once
// One sector of the lucky wheel.
#include "engine/core/Color.h"
#include "engine/io/JsonMap.h"
#include "foundation/data/EnumJson.h"
#include "engine/render/Sprite.h"
#include "screens/GachaType.h"

#include <string>

struct RewardModel {
    std::string name = "Gold";  // "Item " + ID
    int ID = 0;                 // 1-based sector number
    GachaType type = GachaType::GOLD;
    int value = 100;
    std::string thumb;          // resource path of the win card's picture
    engine::SpritePtr icon;     // gold or diamond icon, given by GachaData::ForceData
    engine::Color color = engine::Color::white;  // the sector's number
    bool isFree = true;         // not read

    static void Fields(engine::JsonFields<RewardModel>& f) {
        f("name", &RewardModel::name)("ID", &RewardModel::ID)("type", &RewardModel::type)("value", &RewardModel::value)
         ("thumb", &RewardModel::thumb)("color", &RewardModel::color)("isFree", &RewardModel::isFree);
    }
};
