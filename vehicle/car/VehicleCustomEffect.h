#pragma once
// The car's particle effects: nitro flames while boosting (when the race wants them),
// exhaust while accelerating without nitro, sparks at each impact, the crash fire and
// the pickup bursts (one system per item type). Missing systems only skip their effect.
// Main thread only; impacts arrive inside the physics step.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "vehicle/car/ItemType.h"
#include "vehicle/car/ConditionalParticles.h"

namespace engine {
class ParticleSystem;
}
namespace KRT {
class VehicleController;
class VehicleStandardInput;
} // namespace KRT
class VehicleNitro;

class VehicleCustomEffect : public engine::Component {
public:
    VehicleCustomEffect() = default;
    VehicleCustomEffect(const VehicleCustomEffect& o);
    ~VehicleCustomEffect() override;

    ConditionalParticles boostParticles;
    engine::Ref<engine::ParticleSystem> collisionParticles;
    engine::Ref<engine::ParticleSystem> fireBrakePaticle;
    std::vector<engine::Ref<engine::ParticleSystem>> itemTriggerPaticles;  // by ItemType
    ConditionalParticles throttlehParticles;
    engine::Ref<VehicleNitro> vehicleNitro;
    engine::Ref<KRT::VehicleController> vehicleController;
    engine::Ref<KRT::VehicleStandardInput> vehicleInput;

    // Crash fire at `pos`, turned from there toward the car.
    void PlayBrokenParticles(engine::Vector3 pos);
    // The pickup burst of the item; `pos` is not used (the systems sit on the car).
    void OnTriggerItem(ItemType itemType, engine::Vector3 pos);
    // Sparks at the impact being raised, facing against its velocity.
    void PlayCollisionParticles();

    void Awake() override;
    void LateUpdate() override;

private:
    engine::Subscription impactToken_;
};
