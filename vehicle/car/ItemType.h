#pragma once
// The kinds of pickup on the race road; the value indexes the pickup templates. Kept
// with the car, whose effects show each kind, so the car needs no race header.
#include "foundation/data/EnumNames.h"

enum class ItemType : int { GOLD = 0, DIAMOND = 1, NITRO = 2 };

constexpr auto EnumNameTable(ItemType) {
    using E = ItemType;
    return std::to_array<EnumName<E>>({{E::GOLD, "GOLD"}, {E::DIAMOND, "DIAMOND"}, {E::NITRO, "NITRO"}});
}
