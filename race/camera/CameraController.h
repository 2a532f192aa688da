#pragma once
// The race camera. For now a stand-in: one chase view that follows the player's car (or
// the object set by SetNewTarget) from behind and above, on the object it sits on (the
// race camera). It keeps the state, nitro-effect and shot members the race calls; the
// cameras-and-curved-world issue builds the virtual-camera rig, its views, the nitro
// effect and the destroyed-car shot. Main thread only.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "race/camera/CameraState.h"

class GameRaceController;
namespace KRT {
class VehicleController;
}

class CameraController : public engine::Component {
public:
    engine::Vector3 followOffset{0.0f, 3.2f, -8.5f};  // m, behind and above the target
    float lookAhead = 12.0f;                           // m ahead of the target looked at
    float followSharpness = 8.0f;                      // 1/s, how fast the view catches up

    CameraState currentState = CameraState::Default;
    bool isUseNitroEffect = false;

    // Follows the car from now on; ends on the next frame.
    engine::Sequence StartGame(KRT::VehicleController* target, GameRaceController* race);
    void SetNewTarget(engine::Transform* target);
    // Back to following the car itself.
    void ResetCameProp();
    void SetCameraState(CameraState state, bool save);
    // For now no effect is drawn; only the flag is kept.
    void StartNitroEffect() {}
    void StopNitroEffect() {}
    // For now the view stays on the wrecked car.
    void OnDead() { currentState = CameraState::Dead; }
    // For now there is no shot: `done` runs at once.
    void OnDestroyBot(engine::Vector3 bot, std::function<void()> done);

    void LateUpdate() override;

private:
    void Place(float sharpness);

    engine::Ref<engine::Transform> car_;
    engine::Ref<engine::Transform> target_;
    engine::Ref<GameRaceController> race_;
};
