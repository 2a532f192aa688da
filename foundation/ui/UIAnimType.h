/*
 * Lists the popup transitions and pairs each with its text; the table function's unnamed parameter
 * just selects the overload for this enum.
 */
#pragma once
// How a popup enters or leaves the screen.
#include "foundation/data/EnumNames.h"

enum class UIAnimType : int { None = 0, SlideIn = 1, SlideOut = 2, FadeIn = 3, FadeOut = 4 };

constexpr auto EnumNameTable(UIAnimType) {
    using E = UIAnimType;
    return std::to_array<EnumName<E>>({{E::None, "None"}, {E::SlideIn, "SlideIn"}, {E::SlideOut, "SlideOut"},
                                       {E::FadeIn, "FadeIn"}, {E::FadeOut, "FadeOut"}});
}
