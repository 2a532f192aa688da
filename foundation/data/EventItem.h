#pragma once
// One rung of the event ladder: the reward for winning event race `index`.
#include <string>

#include "engine/io/JsonMap.h"
#include "foundation/data/EnumJson.h"
#include "foundation/data/EventRewardType.h"

struct EventItem {
    std::string name;  // "Event n"
    int index = 1;     // 1-based rung
    EventRewardType eventType = EventRewardType::GOLD;
    int value = 0;            // the amount, or for CAR the id of a car whose unlock type is Events
    std::string rewardIcon;   // resource paths of the pictures; loaded by the screen that shows them
    std::string rewardThumb;

    static void Fields(engine::JsonFields<EventItem>& f) {
        f("name", &EventItem::name)("index", &EventItem::index)("eventType", &EventItem::eventType)
         ("value", &EventItem::value, 0, 100000000)("rewardIcon", &EventItem::rewardIcon)("rewardThumb", &EventItem::rewardThumb);
    }
};
