#pragma once
// A car's class, shown as "Class " + the name; an SS car starts with fake steering on.
#include "foundation/data/EnumNames.h"

enum class CarClass : int { A = 0, B = 1, C = 2, D = 3, S = 4, SS = 5 };

constexpr auto EnumNameTable(CarClass) {
    using E = CarClass;
    return std::to_array<EnumName<E>>(
        {{E::A, "A"}, {E::B, "B"}, {E::C, "C"}, {E::D, "D"}, {E::S, "S"}, {E::SS, "SS"}});
}
