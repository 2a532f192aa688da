#pragma once
// Race theme; a race scene's suffix is the theme's name in lower case.
#include "foundation/data/EnumNames.h"

enum class ThemeOption : int { None = 0, Day = 1, Sunset = 2, Night = 3, Fog = 4 };

constexpr auto EnumNameTable(ThemeOption) {
    using E = ThemeOption;
    return std::to_array<EnumName<E>>(
        {{E::None, "None"}, {E::Day, "Day"}, {E::Sunset, "Sunset"}, {E::Night, "Night"}, {E::Fog, "Fog"}});
}
