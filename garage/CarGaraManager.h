#pragma once
// Dresses a car template with its catalogue look. For now a stand-in that leaves the
// car as its template built it; the showroom issue applies the colour, wheels, plate,
// body kit and rims.
#include "engine/core/Component.h"

class CarModel;

class CarGaraManager : public engine::Component {
public:
    void LoadCarDataItems(CarModel* /*carModel*/, bool /*isRace*/) {}
};
