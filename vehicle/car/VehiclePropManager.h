#pragma once
// The per-car hub: the references through which the race reaches a car's simulation,
// driver, pause, nitro, audio, effects and lights. The car template sets them; LoadPop
// fills the missing ones from the car's own object (all but the visual stats). The
// race calls OnDead when the player crashes (traffic calls it when the rival crashes)
// and OnRevive when the car may be hit again. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
}
namespace KRT {
class RigidbodyPause;
class VehicleAudio;
class VehicleController;
class VehicleStandardInput;
} // namespace KRT
class VehicleCustomEffect;
class VehicleNitro;
class VehicleVisualStats;

class VehiclePropManager : public engine::Component {
public:
    engine::Ref<KRT::VehicleController> vehicleController;
    engine::Ref<KRT::RigidbodyPause> rigidbodyPause;
    engine::Ref<engine::Rigidbody> m_rigidbody;
    engine::Ref<VehicleNitro> vehicleNitro;
    engine::Ref<KRT::VehicleAudio> vehicleAudio;
    engine::Ref<VehicleCustomEffect> vehicleCustomEffect;
    engine::Ref<KRT::VehicleStandardInput> vehicleStandardInput;
    engine::Ref<VehicleVisualStats> vehicleVisualStats;

    void LoadPop();
    // Immortal, then the driver is told (the rival's driver starts its respawn).
    void OnDead();
    void OnRevive();
};
