#pragma once
// The car stat an item raises; None gives no bonus. "Hadling" is the name saves,
// logs and analytics know.
#include "foundation/data/EnumNames.h"

enum class ExtraPowerType : int { None = 0, Speed = 1, Accel = 2, Nitro = 3, Hadling = 4 };

constexpr auto EnumNameTable(ExtraPowerType) {
    using E = ExtraPowerType;
    return std::to_array<EnumName<E>>(
        {{E::None, "None"}, {E::Speed, "Speed"}, {E::Accel, "Accel"}, {E::Nitro, "Nitro"}, {E::Hadling, "Hadling"}});
}
