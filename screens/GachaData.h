#pragma once
// The lucky wheel's sectors in wheel order, and the two currency icons.
#include "engine/io/JsonMap.h"
#include "foundation/data/EnumJson.h"
#include "engine/render/Sprite.h"
#include "screens/RewardModel.h"

#include <string>
#include <vector>

struct GachaData {
    std::vector<RewardModel> listGacha;
    engine::SpritePtr goldIcon, diamondIcon;  // scene data

    // Numbers and names the sectors in order and gives each its currency icon.
    void ForceData() {
        for (size_t i = 0; i < listGacha.size(); ++i) {
            RewardModel& m = listGacha[i];
            m.ID = static_cast<int>(i) + 1;
            m.name = "Item " + std::to_string(m.ID);
            m.icon = m.type == GachaType::GOLD ? goldIcon : diamondIcon;
        }
    }

    static void Fields(engine::JsonFields<GachaData>& f) { f("listGacha", &GachaData::listGacha); }
};
