#pragma once
// What a rung of the event ladder pays; the names are the ladder file's.
#include "foundation/data/EnumNames.h"

enum class EventRewardType : int { GOLD = 0, DIMOND = 1, SPIN = 2, CAR = 3 };

constexpr auto EnumNameTable(EventRewardType) {
    using E = EventRewardType;
    return std::to_array<EnumName<E>>({{E::GOLD, "GOLD"}, {E::DIMOND, "DIMOND"}, {E::SPIN, "SPIN"}, {E::CAR, "CAR"}});
}
