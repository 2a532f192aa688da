#pragma once
// Group of an AI car: ordinary traffic and rivals, or the event's own cars.
#include "foundation/data/EnumNames.h"

enum class BotId : int { Default = 0, Event = 1 };

constexpr auto EnumNameTable(BotId) {
    using E = BotId;
    return std::to_array<EnumName<E>>({{E::Default, "Default"}, {E::Event, "Event"}});
}
