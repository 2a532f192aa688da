#pragma once
#include "foundation/data/Itembase.h"

// Ownership of one tyre for one car.
struct WheelSaveData : Itembase {
    bool operator==(const WheelSaveData&) const = default;
};
