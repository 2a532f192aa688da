#pragma once
// Race theme; a race scene's suffix is the theme's name in lower case.
#include "foundation/data/EnumNames.h"

#include <cctype>
#include <string>
#include <string_view>

enum class ThemeOption : int { None = 0, Day = 1, Sunset = 2, Night = 3, Fog = 4 };

constexpr auto EnumNameTable(ThemeOption) {
    using E = ThemeOption;
    return std::to_array<EnumName<E>>(
        {{E::None, "None"}, {E::Day, "Day"}, {E::Sunset, "Sunset"}, {E::Night, "Night"}, {E::Fog, "Fog"}});
}

// Scene names are ASCII and compared in lower case.
inline std::string AsciiLower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The race scene of a rotation entry in a theme: "<base>_<theme>", all lower case.
inline std::string RaceSceneName(std::string_view base, ThemeOption theme) {
    std::string name(base);
    name.append(1, '_').append(ToString(theme));
    return AsciiLower(name);
}
