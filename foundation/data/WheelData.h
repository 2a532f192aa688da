#pragma once
// The tyre catalogue (not the simulation's per-wheel state KRT::WheelData). powerType,
// powerBase and powerScale as for RimData.
#include <vector>

#include "foundation/data/TireModel.h"

struct WheelData {
    ExtraPowerType powerType = ExtraPowerType::None;
    float powerBase = 0;
    float powerScale = 2.5f;
    std::vector<TireModel> listWheels;
    TireModel current;  // read by nothing

    static void Fields(engine::JsonFields<WheelData>& f) {
        f("powerType", &WheelData::powerType)("powerBase", &WheelData::powerBase)
         ("powerScale", &WheelData::powerScale)("listWheels", &WheelData::listWheels);
    }
};
