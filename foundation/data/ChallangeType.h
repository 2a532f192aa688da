#pragma once
// What a Challenge race counts toward its goal; races that are not challenges count Points.
#include "foundation/data/EnumNames.h"

enum class ChallangeType : int { NearMiss = 0, Destroy = 1, Points = 2 };

constexpr auto EnumNameTable(ChallangeType) {
    using E = ChallangeType;
    return std::to_array<EnumName<E>>({{E::NearMiss, "NearMiss"}, {E::Destroy, "Destroy"}, {E::Points, "Points"}});
}
