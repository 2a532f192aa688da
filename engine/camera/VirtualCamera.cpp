/*
 * Computes the pose in a fixed order: position first, because aiming starts from the new position,
 * then rotation, then the noise clock. raw_ carries the undisturbed pose between updates and is
 * what damping works from, while State() adds the shake to a copy on request.
 */
#include "engine/camera/VirtualCamera.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {

using namespace Mathf;
using namespace Vec;
using namespace Quat;

namespace {
// Share of the remaining distance to cover in this step. The exponential makes the result
// independent of step size for a resting target: damping 0.5 with one step of 0.5 s gives about
// 0.63, and two steps of 0.25 s end at the same place.
float Approach(float damping, float dt) {
    if (!(damping > 0)) return 1.0f;
    return 1.0f - std::exp(-Max(dt, 0.0f) / damping);
}
} // namespace

void VirtualCamera::Begin() {
    if (hasState_) return;
    raw_.position = transform()->position();
    raw_.rotation = transform()->rotation();
    hasState_ = true;
}

void VirtualCamera::ForceCameraPosition(const Vector3& position, const Quaternion& rotation) {
    hasState_ = true;
    raw_.position = position;
    raw_.rotation = Normalize(rotation);
    transform()->SetPositionAndRotation(raw_.position, raw_.rotation);
}

void VirtualCamera::UpdateCameraState(float dt) {
    Begin();
    if (!IsFinite(dt) || dt < 0) dt = 0;
    // The request is consumed once, but the local copy lets both the body and the aim skip damping
    // in this update.
    const bool snap = snap_;
    snap_ = false;

    Vector3 wanted = raw_.position;
    bool damped = false;
    // The empty branch is intended: Position has already filled `wanted`. A dolly without a path
    // returns false and falls through to the follow target.
    if (dolly_ && dolly_->Position(wanted)) {
    } else if (Transform* f = Follow()) {
        Vector3 offset = followOffset;
        if (offsetInTargetHeading) {
            Vector3 fwd = f->forward();
            fwd.y = 0;
            // A target facing straight up or down has no heading, so the offset then stays in
            // world axes.
            if (SqrMagnitude(fwd) > 1e-8f) offset = LookRotation(Normalized(fwd)) * offset;
        }
        wanted = f->position() + offset;
        damped = true;
    }
    float k = damped && !snap ? Approach(followDamping, dt) : 1.0f;
    raw_.position = raw_.position + (wanted - raw_.position) * k;

    Transform* f = aimWithFollowRotation ? Follow() : nullptr;
    if (f) {
        raw_.rotation = f->rotation();
    } else if (Transform* l = LookAt()) {
        Vector3 target = l->position();
        if (composer_) {
            target = l->TransformPoint(composer_->trackedObjectOffset);
            // Damping is zeroed on a copy, so the composer's own settings survive a snap.
            CameraComposer c = *composer_;
            if (snap) c.horizontalDamping = c.verticalDamping = 0;
            Camera* out = Camera::main();
            float aspect = out ? out->aspect() : 16.0f / 9.0f;
            raw_.rotation = c.Aim(raw_.rotation, raw_.position, target, lens.fieldOfView, aspect, dt);
        } else if (SqrMagnitude(target - raw_.position) > 1e-8f) {
            raw_.rotation = LookRotation(target - raw_.position);
        }
    }
    raw_.fieldOfView = lens.fieldOfView;
    if (noise_) noise_->Advance(dt);
    transform()->SetPositionAndRotation(raw_.position, raw_.rotation);
}

CameraPose VirtualCamera::State() const {
    CameraPose p = raw_;
    if (!hasState_) {
        p.position = transform()->position();
        p.rotation = transform()->rotation();
    }
    p.fieldOfView = lens.fieldOfView;
    if (noise_) {
        p.position += p.rotation * noise_->PositionOffset();
        p.rotation = Normalize(p.rotation * noise_->RotationOffset());
    }
    return p;
}

} // namespace engine
