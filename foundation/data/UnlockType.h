#pragma once
// How a car is obtained; the meaning of CarModel::unlockPrice depends on it.
#include "foundation/data/EnumNames.h"

enum class UnlockType : int {
    None = 0,
    Gold = 1,        // price in gold
    Diamond = 2,     // price in diamonds
    Level = 3,       // unlocks once playerLevel is greater than the price
    Reward = 4,      // number of rewarded ads to watch
    DailyLogin = 5,  // the daily-reward day that gives the car
    IAP = 6,         // owned from the first run
    Events = 7,      // won in the event
};

constexpr auto EnumNameTable(UnlockType) {
    using E = UnlockType;
    return std::to_array<EnumName<E>>({{E::None, "None"}, {E::Gold, "Gold"}, {E::Diamond, "Diamond"},
                                       {E::Level, "Level"}, {E::Reward, "Reward"},
                                       {E::DailyLogin, "DailyLogin"}, {E::IAP, "IAP"}, {E::Events, "Events"}});
}
