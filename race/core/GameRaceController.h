#pragma once
// The race controller. For now a stand-in with what the car's driver reads: whether the
// race is live and the player car's hub; the race-controller issue builds the race.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "vehicle/car/VehiclePropManager.h"

class GameRaceController : public engine::Component {
public:
    bool _isRacing = false;                         // set by whoever runs the race (tests, demo scene)
    engine::Ref<VehiclePropManager> player;  // the player car's hub, set by its spawner
};
