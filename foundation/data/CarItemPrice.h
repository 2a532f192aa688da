#pragma once
// What one car's upgrades and items cost. The rim, tyre and body-kit lists hold one
// price in diamonds per catalogue item: the item with id k costs element k - 1.
#include <vector>

#include "engine/io/JsonMap.h"
#include "foundation/data/EnumJson.h"

struct CarItemPrice {
    int upgradePrice = 0;  // gold per upgrade step
    int colorPrice = 0;    // gold per colour
    std::vector<int> rimPrice;
    std::vector<int> wheelPrice;
    std::vector<int> bodyKitPrice;
    int platePrice = 0;    // gold per plate

    static void Fields(engine::JsonFields<CarItemPrice>& f) {
        f("upgradePrice", &CarItemPrice::upgradePrice)("colorPrice", &CarItemPrice::colorPrice)
         ("rimPrice", &CarItemPrice::rimPrice)("wheelPrice", &CarItemPrice::wheelPrice)
         ("bodyKitPrice", &CarItemPrice::bodyKitPrice)("platePrice", &CarItemPrice::platePrice);
    }
};
