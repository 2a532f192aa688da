/*
 * Writes a value into the one field that matches its type, replacing the old value rather than
 * adding to it; None changes nothing.
 */
#include "foundation/data/CarExtraPower.h"

void CarExtraPower::UpdateValue(ExtraPowerType type, float value) {
    switch (type) {
    case ExtraPowerType::Speed: maxSpeed = value; break;
    case ExtraPowerType::Accel: acceleration = value; break;
    case ExtraPowerType::Nitro: nitro = value; break;
    case ExtraPowerType::Hadling: handling = value; break;
    case ExtraPowerType::None: break;
    }
}
