#pragma once
#include "foundation/data/Itembase.h"

// Ownership of one paint colour for one car.
struct ColorSaveData : Itembase {
    bool operator==(const ColorSaveData&) const = default;
};
