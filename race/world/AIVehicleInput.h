#pragma once
// The rival's driver. For now a stand-in: while the race is live it holds the lane it
// started in at full throttle (its pace set by FakeSpeed through its simulation's top
// speed), with no probes, overtaking, nitro or crash respawn; the rival-racer issue
// builds those. Main thread only.
#include "vehicle/physics/VehicleStandardInput.h"

class AIVehicleInput : public KRT::VehicleStandardInput {
public:
    float laneX = 0;            // m, the lane held: where the car is when the race goes live
    bool laneKnown = false;
    float steerPerMetre = 0.25f;  // steer per metre off the lane

    void FixedUpdateDefault() override;
    void CheckStuck() override {}
};
