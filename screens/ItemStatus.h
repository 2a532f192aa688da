#pragma once
// The face of one rung of the event ladder.
#include "foundation/data/EnumNames.h"

enum class ItemStatus : int { LOCK = 0, ACTIVE = 1, CANCLAIM = 2, CLAIMED = 3 };

constexpr auto EnumNameTable(ItemStatus) {
    using E = ItemStatus;
    return std::to_array<EnumName<E>>({{E::LOCK, "LOCK"}, {E::ACTIVE, "ACTIVE"}, {E::CANCLAIM, "CANCLAIM"},
                                       {E::CLAIMED, "CLAIMED"}});
}
