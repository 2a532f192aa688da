#pragma once
// What the post-race gift box offers; the first four in the order their candidates are counted.
#include "foundation/data/EnumNames.h"

enum class GiftBoxType : int { Tire = 0, Rim = 1, Plate = 2, BodyKit = 3, Nitro = 4 };

constexpr auto EnumNameTable(GiftBoxType) {
    using E = GiftBoxType;
    return std::to_array<EnumName<E>>(
        {{E::Tire, "Tire"}, {E::Rim, "Rim"}, {E::Plate, "Plate"}, {E::BodyKit, "BodyKit"}, {E::Nitro, "Nitro"}});
}
