#pragma once
// Names of the ad layer's choices; their member names reach logs and analytics.
#include "foundation/data/EnumNames.h"

namespace Pelko {

// Which mediation path serves ads: only ADMOB has a network behind it.
enum class AD_MEDIATION : int { NONE = 0, MAX = 1, IRON = 2, ADMOB = 3 };
// Interstitial units: the splash one, and the one every placement uses.
enum class InterName : int { None = 0, Inter_Open = 1, Inter_Default = 2 };
enum class RewardName : int { None = 0, Reward_Default = 1 };
// Where a medium rectangle sits on the screen.
enum class RectanglePosition : int {
    None = 0, Center = 1, Left = 2, Right = 3, Top = 4, Bottom = 5, TopLeft = 6, TopRight = 7, BottomLeft = 8,
    BottomRight = 9
};

constexpr auto EnumNameTable(AD_MEDIATION) {
    using E = AD_MEDIATION;
    return std::to_array<EnumName<E>>({{E::NONE, "NONE"}, {E::MAX, "MAX"}, {E::IRON, "IRON"}, {E::ADMOB, "ADMOB"}});
}
constexpr auto EnumNameTable(InterName) {
    using E = InterName;
    return std::to_array<EnumName<E>>(
        {{E::None, "None"}, {E::Inter_Open, "Inter_Open"}, {E::Inter_Default, "Inter_Default"}});
}
constexpr auto EnumNameTable(RewardName) {
    using E = RewardName;
    return std::to_array<EnumName<E>>({{E::None, "None"}, {E::Reward_Default, "Reward_Default"}});
}

constexpr auto EnumNameTable(RectanglePosition) {
    using E = RectanglePosition;
    return std::to_array<EnumName<E>>({{E::None, "None"}, {E::Center, "Center"}, {E::Left, "Left"},
                                       {E::Right, "Right"}, {E::Top, "Top"}, {E::Bottom, "Bottom"},
                                       {E::TopLeft, "TopLeft"}, {E::TopRight, "TopRight"},
                                       {E::BottomLeft, "BottomLeft"}, {E::BottomRight, "BottomRight"}});
}

} // namespace Pelko
