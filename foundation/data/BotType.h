#pragma once
// Kind of an AI car; the trap specs of the level tables name it by its digit. A Turn
// car changes lane once.
#include "foundation/data/EnumNames.h"

enum class BotType : int { Random = 0, A = 1, B = 2, C = 3, Turn = 4 };

constexpr auto EnumNameTable(BotType) {
    using E = BotType;
    return std::to_array<EnumName<E>>(
        {{E::Random, "Random"}, {E::A, "A"}, {E::B, "B"}, {E::C, "C"}, {E::Turn, "Turn"}});
}
