#pragma once
// The rim catalogue. powerType is the stat this kind of item raises (None: rims give
// no bonus); item n was authored with extraPower = powerBase + powerScale * (n - 1).
#include <vector>

#include "foundation/data/RimModel.h"

struct RimData {
    ExtraPowerType powerType = ExtraPowerType::None;
    float powerBase = 0;
    float powerScale = 2.5f;
    std::vector<RimModel> listRims;

    static void Fields(engine::JsonFields<RimData>& f) {
        f("powerType", &RimData::powerType)("powerBase", &RimData::powerBase)("powerScale", &RimData::powerScale)
         ("listRims", &RimData::listRims);
    }
};
