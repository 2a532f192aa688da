#pragma once
// The event ladder: the rungs in order and the sums of what they pay. It should hold no
// more rungs than the event level table has rows, and at most 32, since only 32 claim
// flags fit the save.
#include <string>
#include <vector>

#include "foundation/data/EventItem.h"

struct EventDataBase {
    std::string eventName;
    std::string goldIcon, diamondIcon, spinThumb;  // resource paths of the pictures
    int totalGold = 0;
    int totalDiamond = 0;
    int totalSpin = 0;
    int totalCar = 0;
    std::vector<EventItem> listDatas;

    // Numbers the rungs 1, 2, ... ("Event n"), gives them the ladder's icons by type and
    // recomputes the four sums. An empty ladder is left as it is.
    void ForceData();

    static void Fields(engine::JsonFields<EventDataBase>& f) {
        f("eventName", &EventDataBase::eventName)("goldIcon", &EventDataBase::goldIcon)
         ("diamondIcon", &EventDataBase::diamondIcon)("spinThumb", &EventDataBase::spinThumb)
         ("totalGold", &EventDataBase::totalGold)("totalDiamond", &EventDataBase::totalDiamond)
         ("totalSpin", &EventDataBase::totalSpin)("totalCar", &EventDataBase::totalCar)
         ("listDatas", &EventDataBase::listDatas);
    }
};
