#pragma once
// A virtual camera with a lens and optional stages:
//  - body: with a tracked dolly, the camera rides its path; else, with a follow target,
//    it keeps `followOffset` from the target (in world axes, or turned with the target's
//    heading), damped by `followDamping`; with neither it stays where it is;
//  - aim: with aimWithFollowRotation, the follow target's rotation; else with a look-at target, the composer turns it (without a composer it looks
//    straight at the target); with none it keeps its rotation;
//  - noise: a shake added on top, never fed back into the next frame.
// ForceCameraPosition puts it somewhere at once; the next update goes on from there.
// The camera's object is moved to the pose before noise, so children and tools see it.
#include <optional>

#include "engine/camera/CameraComposer.h"
#include "engine/camera/CameraNoise.h"
#include "engine/camera/TrackedDolly.h"
#include "engine/camera/VirtualCameraBase.h"

namespace engine {

struct LensSettings {
    float fieldOfView = 60.0f;  // vertical, degrees
};

class VirtualCamera : public VirtualCameraBase {
public:
    LensSettings lens;
    Vector3 followOffset{0.0f, 3.0f, -8.0f};  // m from the follow target
    bool offsetInTargetHeading = false;        // turn the offset with the target's yaw
    float followDamping = 0.0f;                // s; 0 keeps the offset exactly
    // Aim: turn with the follow target instead of looking at anything (a view from
    // inside a car looks where the car points).
    bool aimWithFollowRotation = false;

    // Stages; each getter is null while the stage is absent.
    CameraComposer* composer() { return composer_ ? &*composer_ : nullptr; }
    CameraNoise* noise() { return noise_ ? &*noise_ : nullptr; }
    TrackedDolly* trackedDolly() { return dolly_ ? &*dolly_ : nullptr; }
    CameraComposer& AddComposer() { return composer_ ? *composer_ : composer_.emplace(); }
    CameraNoise& AddNoise() { return noise_ ? *noise_ : noise_.emplace(); }
    TrackedDolly& AddTrackedDolly() { return dolly_ ? *dolly_ : dolly_.emplace(); }

    void ForceCameraPosition(const Vector3& position, const Quaternion& rotation);

    void UpdateCameraState(float dt) override;
    CameraPose State() const override;
    void SnapNextUpdate() override { snap_ = true; }

private:
    void Begin();
    std::optional<CameraComposer> composer_;
    std::optional<CameraNoise> noise_;
    std::optional<TrackedDolly> dolly_;
    CameraPose raw_;  // before noise
    bool hasState_ = false;
    bool snap_ = true;
};

} // namespace engine
