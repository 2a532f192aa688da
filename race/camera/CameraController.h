#pragma once
// The race camera rig. It switches between six views by playing the animator state of
// the same name; the rig's state-driven camera makes that state's child camera live,
// and the brain on the main camera shows it. The camera button cycles the first four
// views (the choice lasts for the run, it is not saved); Dead (the crash dolly shot) and
// DestroyBot (the knock-away slow motion) are temporary shots that return to it. The
// nitro look follows the live camera and shows only on the Default view.
//
// The slow motion drives the engine's time scale and physics step from a physics-step
// tween. Whatever ends it (its end, a kill, the rig going away with its scene) puts the
// time scale back to 1 and the step back to its normal length. Main thread only.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/tween/Tween.h"
#include "race/camera/CameraState.h"

namespace engine {
class Animator;
class GameObject;
class StateDrivenCamera;
class VirtualCamera;
struct TrackedDolly;
} // namespace engine
namespace KRT {
class VehicleController;
}
class CameraBlur;
class GameRaceController;
class VehicleVisualStats;

class CameraController : public engine::Component {
public:

    engine::Ref<CameraBlur> camBlurEffect;
    engine::Ref<engine::StateDrivenCamera> cameraBrain;  // the rig's own when unset
    engine::Ref<engine::VirtualCamera> inCarCam;
    engine::Ref<engine::VirtualCamera> inCarCam2;
    engine::Ref<engine::VirtualCamera> outSideCam;
    engine::Ref<engine::Transform> deadTrack;  // the crash shot's dolly path
    engine::Ref<engine::GameObject> introCam;  // carries the crash shot's dolly camera
    engine::Ref<engine::Transform> deadPointLookAt;
    engine::Ref<engine::Transform> speedParticle;
    engine::Ref<engine::Transform> fakeBotAnim;  // what the knock-away view watches
    engine::Ref<engine::Transform> inCarLookAtPoint;  // unused: the car's visual stats give the targets
    engine::Ref<KRT::VehicleController> player;
    engine::Ref<VehicleVisualStats> playerVisual;
    engine::Ref<engine::Animator> animator;
    CameraState _currentState = CameraState::Default;  // the saved view
    engine::Ref<GameRaceController> gameRaceController;
    bool isUseNitroEffect = false;
    engine::Ref<engine::VirtualCamera> currentCam;  // the live child
    float softZoneWidth = 0.4f;
    float _fixedTimeCale = 0.02f;  // s, the normal physics step

    // The crash shot's dolly stage (cached from introCam, else the live camera's).
    engine::TrackedDolly* trackedDolly() const;

    // Binds the views to the car; the race start waits for it.
    engine::Sequence StartGame(KRT::VehicleController* vehicleController, GameRaceController* _gameRaceController);
    void SetCameraState(CameraState _state, bool saveState);
    void CameraSwitcher();
    void StartNitroEffect();
    void StopNitroEffect();
    void OnDead();
    void OnDestroyBot(engine::Vector3 _botPos, std::function<void()> onComplete);
    void SetNewTarget(engine::Transform* _mesh);
    void ResetCameProp();
    void OnRive();
    void SetDolyPos(float _value);
    float GetDolyLength() const;
    void SetDestroyAnim(float x);
    bool slowMotionRunning() const { return slowMotion_.IsActive(); }

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Sequence Settle();
    void EndSlowMotion();
    mutable engine::Ref<engine::VirtualCamera> dollyCam_;
    engine::Tween slowMotion_;
};
