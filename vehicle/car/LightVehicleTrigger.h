#pragma once
// A tunnel trigger: a race car (tagged "Player" or "AIPlayer") entering it gets its
// tunnel flag set to `isOn`, so an entry trigger (true) lights the head light even by
// day and an exit trigger (false) puts it out again.
#include "engine/core/Component.h"

class LightVehicleTrigger : public engine::Component {
public:
    bool isOn = true;
    void OnTriggerEnter(engine::Collider* other) override;
};
