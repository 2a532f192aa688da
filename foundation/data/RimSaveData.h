#pragma once
#include "foundation/data/Itembase.h"

// Ownership of one rim for one car.
struct RimSaveData : Itembase {
    bool operator==(const RimSaveData&) const = default;
};
