#pragma once
#include "foundation/data/Itembase.h"

// Ownership of one licence plate for one car.
struct PlateSaveData : Itembase {
    bool operator==(const PlateSaveData&) const = default;
};
