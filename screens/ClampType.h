#pragma once
// The state of a daily-reward tile.
#include "foundation/data/EnumNames.h"

enum class ClampType : int { CANCLAMP = 0, CLAMPED = 1, LOCK = 2 };

constexpr auto EnumNameTable(ClampType) {
    using E = ClampType;
    return std::to_array<EnumName<E>>({{E::CANCLAMP, "CANCLAMP"}, {E::CLAMPED, "CLAMPED"}, {E::LOCK, "LOCK"}});
}
