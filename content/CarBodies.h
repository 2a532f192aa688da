#pragma once
// The authored body of every car the game shows: a body style's profile, then each
// catalogue car's own proportions over it (length, height, roof line, arch size), so
// cars are told apart at a glance; and the traffic's trades (van, lorry, bus, taxi,
// pickup, saloon, hatchback) by template name. Looks only: what a car does comes from
// its data and colliders, never from these shapes.
#include "content/CarMeshes.h"

#include <string_view>

namespace content {

class CarBodies {
public:
    // The body style's own proportions.
    static CarShape Style(BodyStyle style);
    // A catalogue car by its name or any template named after it ("Car_Bolt_Garage").
    // Unknown names get a saloon.
    static CarShape ForCar(std::string_view name);
    // A traffic car by its template name ("Bot_Van_01").
    static CarShape ForTraffic(std::string_view templateName);
};

} // namespace content
