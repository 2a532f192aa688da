#pragma once
// The car's particle effects. For now a stand-in that plays nothing; the car-components
// issue adds the nitro flames, exhaust, collision sparks, crash fire and pickup bursts.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "race/world/ItemType.h"

class VehicleCustomEffect : public engine::Component {
public:
    void OnTriggerItem(ItemType /*itemType*/, engine::Vector3 /*pos*/) {}
    void PlayBrokenParticles(engine::Vector3 /*pos*/) {}
};
