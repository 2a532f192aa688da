#pragma once
// The car's lights and visual states: indicators (three blinks per steer series),
// brake light, head light at night and in tunnels, the steering wheel seen from inside,
// the start flash, the flicker after a revive and the body swap when the camera goes
// inside. The lights follow the driver in every physics step; every optional object is
// skipped while unset. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine
namespace KRT {
class VehicleAudio;
class VehicleController;
class VehicleStandardInput;
} // namespace KRT

enum class TurnDirection : int { None = 0, Left = 1, Right = 2 };

class VehicleVisualStats : public engine::Component {
public:
    engine::Ref<KRT::VehicleAudio> vehicleAudio;
    engine::Ref<KRT::VehicleController> vehicleController;
    engine::Ref<KRT::VehicleStandardInput> vehicleInput;  // found when the component starts
    // Camera targets, read by the race cameras.
    engine::Ref<engine::Transform> inCarLookAtPoint;
    engine::Ref<engine::Transform> outSideLookAtPoint;
    engine::Ref<engine::GameObject> bodyInCar;
    engine::Ref<engine::GameObject> bodyDefault;
    engine::Ref<engine::GameObject> body;  // hidden and shown by the flicker
    engine::Ref<engine::GameObject> lightFake;  // head light
    engine::Ref<engine::GameObject> lightBrake;
    engine::Ref<engine::GameObject> lightTurnRight;
    engine::Ref<engine::GameObject> lightTurnLeft;
    float lightTurnTimeLoop = 0.5f;  // s on, then as long off
    int lightTurnLoopMax = 3;        // blinks per series
    bool turnLeftInput = false;
    bool turnRightInput = false;
    int lightLoopCount = 0;
    bool isTurn = false;  // a blink is running
    TurnDirection currentTurnDir = TurnDirection::None;
    bool isBrake = false;
    bool isLightFakeOn = false;
    bool onNightMap = false;  // written by the race from the road's light setting
    bool onTunnel = false;    // written by tunnel triggers
    engine::Ref<engine::Transform> steeringWheel;
    float degreesOfRotation = 540;  // lock to lock
    float temSteer = 0;

    bool useLightFake() const { return onNightMap || onTunnel; }

    void UseLightFake(bool on);
    void SetBrake(bool isbrake);
    void SetTurnLeft(bool isLeft);
    void SetTurnOff();
    // From the cameras: the in-car body when inside, the outside one otherwise; the
    // audio's exterior mode and the driver's body lean follow.
    void OnCameraInside(bool inCar);
    // Hides and shows the body every 0.25 s: 2 hide phases (0.75 s), or 5 with fullTime
    // (2.25 s); ends shown.
    engine::Sequence FlickerEffect(bool fullTime);

    void Start() override;
    void FixedUpdate() override;

private:
    engine::Sequence StartFlash();
    engine::Sequence Blink(TurnDirection dir);
    void UpdateIndicators(float steer);
};
