/*
 * Defines the two kinds of wheel reward and gives each its text name.
 */
#pragma once
// What a lucky-wheel sector pays.
#include "foundation/data/EnumNames.h"

enum class GachaType : int { GOLD = 0, DIAMOND = 1 };

constexpr auto EnumNameTable(GachaType) {
    using E = GachaType;
    return std::to_array<EnumName<E>>({{E::GOLD, "GOLD"}, {E::DIAMOND, "DIAMOND"}});
}
