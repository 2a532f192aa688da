#pragma once
// The "AdsUnit" remote value: ad unit ids by slot, matched by field name; a field the
// JSON leaves out stays empty. The suffix _1 or _2 is the id's fallback tier.
#include "engine/io/JsonMap.h"
#include "foundation/data/EnumJson.h"

#include <string>

struct StructAdsUnit {
    std::string Inter_Open, Inter_Open_1, Inter_Open_2;
    std::string Inter_Default, Inter_Default_1, Inter_Default_2;
    std::string Mrec_Open, Mrec_Open_1, Mrec_Open_2;
    std::string Mrec_Default, Mrec_EndLevel, Mrec_StartLevel;
    std::string Reward_Default, Reward_Default_1, Reward_Default_2;
    std::string Open_Ad;
    std::string Native_Banner;

    static void Fields(engine::JsonFields<StructAdsUnit>& f) {
        using S = StructAdsUnit;
        f("Inter_Open", &S::Inter_Open)("Inter_Open_1", &S::Inter_Open_1)("Inter_Open_2", &S::Inter_Open_2);
        f("Inter_Default", &S::Inter_Default)("Inter_Default_1", &S::Inter_Default_1)(
            "Inter_Default_2", &S::Inter_Default_2);
        f("Mrec_Open", &S::Mrec_Open)("Mrec_Open_1", &S::Mrec_Open_1)("Mrec_Open_2", &S::Mrec_Open_2);
        f("Mrec_Default", &S::Mrec_Default)("Mrec_EndLevel", &S::Mrec_EndLevel)("Mrec_StartLevel", &S::Mrec_StartLevel);
        f("Reward_Default", &S::Reward_Default)("Reward_Default_1", &S::Reward_Default_1)(
            "Reward_Default_2", &S::Reward_Default_2);
        f("Open_Ad", &S::Open_Ad)("Native_Banner", &S::Native_Banner);
    }
};
