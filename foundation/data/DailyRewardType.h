/*
 * Defines the reward kinds and a compile-time table pairing each with its name, selected by
 * overload on the enum type.
 */
#pragma once
// What a daily-reward day pays.
#include "foundation/data/EnumNames.h"

enum class DailyRewardType : int { GOLD = 0, DIAMOND = 1, NITRO = 2, NEWCAR = 3 };

constexpr auto EnumNameTable(DailyRewardType) {
    using E = DailyRewardType;
    return std::to_array<EnumName<E>>({{E::GOLD, "GOLD"}, {E::DIAMOND, "DIAMOND"}, {E::NITRO, "NITRO"},
                                       {E::NEWCAR, "NEWCAR"}});
}
