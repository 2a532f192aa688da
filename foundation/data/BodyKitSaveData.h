#pragma once
#include "foundation/data/Itembase.h"

// Ownership of one body kit for one car.
struct BodyKitSaveData : Itembase {
    bool operator==(const BodyKitSaveData&) const = default;
};
