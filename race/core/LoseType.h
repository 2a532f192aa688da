/*
 * Pairs each loss reason with its text name; a new reason needs its own table row.
 */
#pragma once
// Why a race was lost.
#include "foundation/data/EnumNames.h"

enum class LoseType : int { Timeup = 0, Crash = 1, TrySupperCar = 2 };

constexpr auto EnumNameTable(LoseType) {
    using E = LoseType;
    return std::to_array<EnumName<E>>({{E::Timeup, "Timeup"}, {E::Crash, "Crash"}, {E::TrySupperCar, "TrySupperCar"}});
}
