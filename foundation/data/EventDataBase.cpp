#include "foundation/data/EventDataBase.h"

void EventDataBase::ForceData() {
    if (listDatas.empty()) return;
    totalGold = totalDiamond = totalSpin = totalCar = 0;
    int index = 1;
    for (auto& rung : listDatas) {
        rung.index = index++;
        rung.name = "Event " + std::to_string(rung.index);
        switch (rung.eventType) {
        case EventRewardType::GOLD:
            rung.rewardIcon = goldIcon;
            totalGold += rung.value;
            break;
        case EventRewardType::DIMOND:
            rung.rewardIcon = diamondIcon;
            totalDiamond += rung.value;
            break;
        case EventRewardType::SPIN:
            rung.rewardThumb = spinThumb;
            totalSpin += rung.value;
            break;
        case EventRewardType::CAR:
            ++totalCar;
            break;
        }
    }
}
