/*
 * Rebuilds what follows from the authored ladder: rung numbers and names, the shared pictures for
 * rewards other than cars, and the reward totals, which stop at the int range.
 */
#include "foundation/data/EventDataBase.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {
// Totals of authored values: clamped, never overflowing, whatever the ladder holds.
int AddSaturated(int a, int b) {
    return static_cast<int>(std::clamp<int64_t>(int64_t(a) + b, INT_MIN, INT_MAX));
}
} // namespace

void EventDataBase::ForceData() {
    if (listDatas.empty()) return;
    // Zeroing first keeps repeated calls from growing the totals: rungs paying 100 and 50 gold
    // give 150 every time.
    totalGold = totalDiamond = totalSpin = totalCar = 0;
    int index = 1;
    for (auto& rung : listDatas) {
        rung.index = index++;
        rung.name = "Event " + std::to_string(rung.index);
        switch (rung.eventType) {
        case EventRewardType::GOLD:
            rung.rewardIcon = goldIcon;
            totalGold = AddSaturated(totalGold, rung.value);
            break;
        case EventRewardType::DIMOND:
            rung.rewardIcon = diamondIcon;
            totalDiamond = AddSaturated(totalDiamond, rung.value);
            break;
        case EventRewardType::SPIN:
            rung.rewardThumb = spinThumb;
            totalSpin = AddSaturated(totalSpin, rung.value);
            break;
        case EventRewardType::CAR:
            // A car rung counts as one whatever its value, and its picture is left as authored.
            ++totalCar;
            break;
        }
    }
}
