/*
 * Gives the screen states fixed numbers and pairs each with its text. Because of the gaps a
 * state's number is not its position in the table: Setting is 3 but sits at index 2, and
 * EventResult is 10 at index 8.
 */
#pragma once
// The full-screen UI state (no 2 and no 8).
#include "foundation/data/EnumNames.h"

enum class UIGameState : int {
    NONE = 0, Garage = 1, Setting = 3, Lose = 4, Complete = 5, Ingame = 6, SelectLevel = 7, Event = 9, EventResult = 10
};

constexpr auto EnumNameTable(UIGameState) {
    using E = UIGameState;
    return std::to_array<EnumName<E>>({{E::NONE, "NONE"}, {E::Garage, "Garage"}, {E::Setting, "Setting"},
                                       {E::Lose, "Lose"}, {E::Complete, "Complete"}, {E::Ingame, "Ingame"},
                                       {E::SelectLevel, "SelectLevel"}, {E::Event, "Event"},
                                       {E::EventResult, "EventResult"}});
}
