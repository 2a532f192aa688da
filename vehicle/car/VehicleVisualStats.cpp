/*
 * Turns the driver's steer and brake into lights and steering wheel movement in each physics step,
 * while the start flash, the blinks and the revive flicker run as timed sequences beside it. The
 * sequences and the step code share the indicator and head light fields, so a change to one side
 * must respect the other. Start finds the driver; without one the steer counts as 0 and the brake
 * as released.
 */
#include "vehicle/car/VehicleVisualStats.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "vehicle/audio/VehicleAudio.h"
#include "vehicle/physics/VehicleController.h"
#include "vehicle/physics/VehicleStandardInput.h"

namespace {
void Show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* g = o.get()) g->SetActive(on);
}
} // namespace

void VehicleVisualStats::UseLightFake(bool on) {
    isLightFakeOn = on;
    Show(lightFake, on);
}

void VehicleVisualStats::SetBrake(bool isbrake) {
    isBrake = isbrake;
    Show(lightBrake, isbrake);
}

void VehicleVisualStats::SetTurnLeft(bool isLeft) {
    turnLeftInput = isLeft;
    turnRightInput = !isLeft;
}

void VehicleVisualStats::SetTurnOff() { turnLeftInput = turnRightInput = false; }

void VehicleVisualStats::OnCameraInside(bool inCar) {
    Show(bodyInCar, inCar);
    Show(bodyDefault, !inCar);
    if (KRT::VehicleAudio* audio = vehicleAudio.get()) audio->OnExterior(!inCar);
    if (KRT::VehicleStandardInput* driver = vehicleInput.get()) driver->canRoteZ = !inCar;
}

void VehicleVisualStats::Start() {
    isTurn = false;
    turnLeftInput = turnRightInput = false;
    currentTurnDir = TurnDirection::None;
    UseLightFake(false);
    SetBrake(false);
    Show(lightTurnLeft, false);
    Show(lightTurnRight, false);
    if (!vehicleController) vehicleController = GetComponent<KRT::VehicleController>();
    if (!vehicleInput) vehicleInput = GetComponent<KRT::VehicleStandardInput>();
    if (!vehicleAudio) vehicleAudio = GetComponent<KRT::VehicleAudio>();
    StartSequence(StartFlash());
}

engine::Sequence VehicleVisualStats::StartFlash() {
    UseLightFake(true);
    // The per-step rule acts on the same light meanwhile: by day it puts the first
    // switch-on out at the next step.
    for (bool on : {false, true, false}) {
        co_await engine::Wait(0.5f);
        // Switches the object without touching isLightFakeOn, so the per-step rule sees no change
        // and leaves the flash alone. The light goes off at 0.5 s, on at 1.0 s and off at 1.5 s.
        Show(lightFake, on);
    }
    co_await engine::Wait(0.5f);
    // At night or in a tunnel the cleared flag no longer matches useLightFake(), so the next
    // physics step switches the head light back on after the flash.
    isLightFakeOn = false;
}

engine::Sequence VehicleVisualStats::Blink(TurnDirection dir) {
    Show(dir == TurnDirection::Left ? lightTurnLeft : lightTurnRight, true);
    Show(dir == TurnDirection::Left ? lightTurnRight : lightTurnLeft, false);
    // Stays set through the dark half too, so the next blink cannot start before this one has
    // taken its full two waits, 1 s by default.
    isTurn = true;
    co_await engine::Wait(lightTurnTimeLoop);
    Show(dir == TurnDirection::Left ? lightTurnLeft : lightTurnRight, false);
    co_await engine::Wait(lightTurnTimeLoop);
    isTurn = false;
    // With the direction cleared, a steer that is still held starts no new series; it must return
    // to 0 or change sides first.
    if (lightLoopCount == 3) currentTurnDir = TurnDirection::None;
}

void VehicleVisualStats::UpdateIndicators(float steer) {
    if (steer == 0) {
        turnLeftInput = turnRightInput = false;
    } else if (steer > 0) {
        // The input flag acts as a latch: only the first step of a steer gets in here, not each
        // step it is held.
        if (!turnRightInput) {
            turnLeftInput = false;
            turnRightInput = true;
            // Steering the same way again during a series keeps its count, so the series is not
            // prolonged. A change of side counts from 0, though a blink already running finishes
            // first.
            if (currentTurnDir != TurnDirection::Right) lightLoopCount = 0;
            currentTurnDir = TurnDirection::Right;
        }
    } else if (!turnLeftInput) {
        turnRightInput = false;
        turnLeftInput = true;
        if (currentTurnDir != TurnDirection::Left) lightLoopCount = 0;
        currentTurnDir = TurnDirection::Left;
    }
    if (currentTurnDir != TurnDirection::None && !isTurn && lightLoopCount < lightTurnLoopMax) {
        ++lightLoopCount;
        StartSequence(Blink(currentTurnDir));
    }
}

void VehicleVisualStats::FixedUpdate() {
    KRT::VehicleStandardInput* driver = vehicleInput.get();
    float steer = driver ? driver->steerInput : 0.0f;
    UpdateIndicators(steer);

    bool braking = driver && driver->brakeInput != 0;
    if (braking != isBrake) SetBrake(braking);
    if (useLightFake() != isLightFakeOn) UseLightFake(useLightFake());

    if (engine::Transform* wheel = steeringWheel.get()) {
        // Moves at most 2 units of steer per second, so the wheel takes 0.5 s from centre to full
        // lock.
        temSteer = engine::Mathf::MoveTowards(temSteer, steer, engine::Mathf::Clamp01(2.0f * engine::Time::deltaTime()));
        KRT::VehicleController* vc = vehicleController.get();
        // At full right steer this gives 1 x 540 x -0.5 = -270 degrees. Without a controller or a
        // positive steer angle the wheel is held straight.
        float z = vc && vc->maxSteerAngle > 0 ? temSteer * degreesOfRotation * -0.5f : 0.0f;
        engine::Vector3 e = wheel->localEulerAngles();
        wheel->SetLocalEulerAngles(engine::Vector3(e.x, e.y, z));
    }
}

engine::Sequence VehicleVisualStats::FlickerEffect(bool fullTime) {
    const int hides = fullTime ? 5 : 2;
    for (int i = 0; i < hides; ++i) {
        Show(body, false);
        co_await engine::Wait(0.25f);
        // Leaves out the shown wait after the last hide: five hides and four shows make 9 x 0.25 =
        // 2.25 s.
        if (i + 1 == hides) break;
        Show(body, true);
        co_await engine::Wait(0.25f);
    }
    Show(body, true);
}
