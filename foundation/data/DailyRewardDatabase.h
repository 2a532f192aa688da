#pragma once
// The daily-reward list, one entry per login day in day order.
#include <vector>

#include "foundation/data/DailyRewardItem.h"

struct DailyRewardDatabase {
    std::vector<DailyRewardItem> rewards;

    static void Fields(engine::JsonFields<DailyRewardDatabase>& f) { f("rewards", &DailyRewardDatabase::rewards); }
};
