#pragma once
// One login day of the daily-reward list.
#include <string>

#include "engine/io/JsonMap.h"
#include "foundation/data/EnumJson.h"
#include "foundation/data/DailyRewardType.h"

struct DailyRewardItem {
    std::string name;  // "Day n"
    int index = 0;     // 1-based login day
    DailyRewardType Type = DailyRewardType::GOLD;
    int amount = 0;             // the amount, or the car id for NEWCAR
    std::string rewardSprite;   // resource path of the picture; loaded by the screen that shows it

    bool operator==(const DailyRewardItem&) const = default;

    static void Fields(engine::JsonFields<DailyRewardItem>& f) {
        f("name", &DailyRewardItem::name)("index", &DailyRewardItem::index)("Type", &DailyRewardItem::Type)
         ("amount", &DailyRewardItem::amount)("rewardSprite", &DailyRewardItem::rewardSprite);
    }
};
