/*
 * Gives the event window's three phases and the table that pairs each with its text name.
 */
#pragma once
// Phase of the weekly event window.
#include "foundation/data/EnumNames.h"

enum class EventStatus : int { Coming = 0, Happenning = 1, Ended = 2 };

constexpr auto EnumNameTable(EventStatus) {
    using E = EventStatus;
    return std::to_array<EnumName<E>>({{E::Coming, "Coming"}, {E::Happenning, "Happenning"}, {E::Ended, "Ended"}});
}
