#pragma once
// The in-race and garage lessons; the value indexes the hub's tutorial flag list and
// the bit of the saved mask.
#include "foundation/data/EnumNames.h"

enum class TutorialID : int {
    None = 0,
    UseNitro = 1,
    DestroyBot = 2,
    PlayerDead = 3,
    ClaimSpoiler = 4,
    Upgrade = 5,
    UnlockEndless = 6,
    UnlockChallenge = 7,
    UnlockDual = 8,
};

constexpr auto EnumNameTable(TutorialID) {
    using E = TutorialID;
    return std::to_array<EnumName<E>>({{E::None, "None"}, {E::UseNitro, "UseNitro"}, {E::DestroyBot, "DestroyBot"},
                                       {E::PlayerDead, "PlayerDead"}, {E::ClaimSpoiler, "ClaimSpoiler"},
                                       {E::Upgrade, "Upgrade"}, {E::UnlockEndless, "UnlockEndless"},
                                       {E::UnlockChallenge, "UnlockChallenge"}, {E::UnlockDual, "UnlockDual"}});
}
