#pragma once
// The graphics quality levels a player can choose; the value is the renderer's level.
#include "foundation/data/EnumNames.h"

enum class Quality : int { Unknown = -1, Low = 0, Normal = 1, High = 2, Ultra = 3 };

constexpr auto EnumNameTable(Quality) {
    using E = Quality;
    return std::to_array<EnumName<E>>(
        {{E::Unknown, "Unknown"}, {E::Low, "Low"}, {E::Normal, "Normal"}, {E::High, "High"}, {E::Ultra, "Ultra"}});
}
