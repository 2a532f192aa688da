#pragma once
// The per-car hub of components. For now a stand-in that only marks the car object the
// race hands to the drivers (its transform); the car-components issue fills it in.
#include "engine/core/Component.h"

class VehiclePropManager : public engine::Component {};
