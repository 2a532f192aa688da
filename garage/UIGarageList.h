#pragma once
// The garage screen's views; the screen sets the view and the showroom poses its camera
// and car by it. The rim shop shares WheelShop.
#include "foundation/data/EnumNames.h"

enum class UIGarageList : int { Garage = 0, WheelShop = 1, PlateShop = 2, BodyShop = 3, Upgrade = 4, ColorShop = 5 };

constexpr auto EnumNameTable(UIGarageList) {
    using E = UIGarageList;
    return std::to_array<EnumName<E>>({{E::Garage, "Garage"}, {E::WheelShop, "WheelShop"}, {E::PlateShop, "PlateShop"},
                                       {E::BodyShop, "BodyShop"}, {E::Upgrade, "Upgrade"}, {E::ColorShop, "ColorShop"}});
}
