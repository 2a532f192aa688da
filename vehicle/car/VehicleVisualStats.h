#pragma once
// The car's lights and visual states. For now a stand-in with what the race uses: the
// night flag and the revive flicker of the body; the car-components issue adds the
// indicators, brake and head lights, steering wheel, start flash and in-car body swap.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

class VehicleVisualStats : public engine::Component {
public:
    engine::Ref<engine::GameObject> body;  // the object hidden and shown by the flicker
    bool onNightMap = false;
    bool onTunnel = false;

    bool useLightFake() const { return onNightMap || onTunnel; }
    // Hides and shows the body every 0.25 s: 2 hide phases (0.75 s), or 5 with fullTime
    // (2.25 s); ends shown.
    engine::Sequence FlickerEffect(bool fullTime);
};
