#pragma once
// The body-kit catalogue; powerType, powerBase and powerScale as for RimData.
#include <vector>

#include "foundation/data/SpoilerModel.h"

struct BodyKitData {
    ExtraPowerType powerType = ExtraPowerType::None;
    float powerBase = 0;
    float powerScale = 2.5f;
    std::vector<SpoilerModel> listBody;

    static void Fields(engine::JsonFields<BodyKitData>& f) {
        f("powerType", &BodyKitData::powerType)("powerBase", &BodyKitData::powerBase)
         ("powerScale", &BodyKitData::powerScale)("listBody", &BodyKitData::listBody);
    }
};
