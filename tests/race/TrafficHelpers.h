#pragma once
// Helpers of the traffic and pickup tests in a live race: the player's car driven
// straight on by hand, and a stand-in rival (the rival's own driver is tested apart).
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "scenes/CarDemoScene.h"
#include "vehicle/car/VehiclePropManager.h"
#include "vehicle/physics/VehicleStandardInput.h"

#include "RaceFixture.h"

namespace traffictest {

// Drives the player's car straight on at `speed` (m/s) until it has gone `metres`.
inline bool DriveBy(racefixture::RaceTest& t, float metres, float speed = 25.0f) {
    engine::Transform* car = t.car().transform();
    float start = car->position().z;
    return t.RunUntil(
        [&] {
            t.body().SetVelocity(engine::Vector3(0.0f, t.body().velocity().y, speed));
            return car->position().z > start + metres;
        },
        6.0f);
}

// A car body tagged as the rival, held in place, its hub linked as the race links it.
inline CarDemo::Car RivalAt(const engine::Vector3& at) {
    CarDemo::Car rival = CarDemo::BuildCar(at);
    rival.root->SetTag("AIPlayer");
    rival.body->SetKinematic(true);
    rival.driver->SetEnabled(false);
    rival.hub->LoadPop();
    return rival;
}

} // namespace traffictest
