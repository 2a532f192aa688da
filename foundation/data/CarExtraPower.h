#pragma once
// Percent bonuses of a car's four stats from its equipped items; in memory only.
#include "foundation/data/ExtraPowerType.h"

struct CarExtraPower {
    float maxSpeed = 0;
    float acceleration = 0;
    float handling = 0;
    float nitro = 0;

    // Writes the bonus of one stat; None writes nothing.
    void UpdateValue(ExtraPowerType type, float value);
};
