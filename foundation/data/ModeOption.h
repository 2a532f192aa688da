/*
 * Gives the modes fixed integer values, with a gap before CommingSoon, and pairs each with its
 * text in a table chosen by argument type, so a new mode needs both entries.
 */
#pragma once
// Race mode of the current or next race.
#include "foundation/data/EnumNames.h"

enum class ModeOption : int { None = 0, Mission = 1, Endless = 2, Special = 3, Challenge = 4, Event = 5, Dual = 6, CommingSoon = 10 };

constexpr auto EnumNameTable(ModeOption) {
    using E = ModeOption;
    return std::to_array<EnumName<E>>({{E::None, "None"}, {E::Mission, "Mission"}, {E::Endless, "Endless"},
                                       {E::Special, "Special"}, {E::Challenge, "Challenge"}, {E::Event, "Event"},
                                       {E::Dual, "Dual"}, {E::CommingSoon, "CommingSoon"}});
}
