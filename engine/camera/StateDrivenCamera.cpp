/*
 * Each update picks one child from the animator's state name, advances only that child and stores
 * its pose in state_, mixed during a blend with the pose shown at the moment of the switch.
 * State() returns this stored pose, so the view changes only when UpdateCameraState runs.
 */
#include "engine/camera/StateDrivenCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Animator.h"

namespace engine {

using namespace Mathf;
using namespace Vec;
using namespace Quat;

Animator* StateDrivenCamera::Target() const {
    if (Animator* a = animatedTarget.get()) return a;
    return GetComponent<Animator>();
}

std::string StateDrivenCamera::CurrentState() const {
    Animator* a = Target();
    return a ? a->currentStateName() : std::string();
}

std::vector<VirtualCameraBase*> StateDrivenCamera::ChildCameras() const {
    std::vector<VirtualCameraBase*> out;
    Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (VirtualCameraBase* c = t->GetChild(i)->GetComponent<VirtualCameraBase>()) out.push_back(c);
    return out;
}

VirtualCameraBase* StateDrivenCamera::LiveChild() const {
    std::string state = CurrentState();
    // An instruction whose camera no longer exists is passed over, so a later one for the same
    // state, or else the first child, can still serve.
    for (const Instruction& i : instructions)
        if (i.state == state)
            if (VirtualCameraBase* c = i.camera.get()) return c;
    std::vector<VirtualCameraBase*> children = ChildCameras();
    return children.empty() ? nullptr : children.front();
}

CameraBlend StateDrivenCamera::BlendFor(const std::string& from, const std::string& to) const {
    for (const CameraBlendRule& r : customBlends)
        if ((r.from == from || r.from == "*") && (r.to == to || r.to == "*")) return r.blend;
    return defaultBlend;
}

void StateDrivenCamera::SnapNextUpdate() {
    blending_ = false;
    if (VirtualCameraBase* c = live_.get()) c->SnapNextUpdate();
}

void StateDrivenCamera::UpdateCameraState(float dt) {
    VirtualCameraBase* child = LiveChild();
    if (!child) return;
    std::string state = CurrentState();
    // Children are compared, not state names: two states that show the same child start no blend.
    if (child != live_.get()) {
        // liveState_ still holds the previous update's state here, so it must be assigned only
        // after this lookup. The very first pose is a cut, as there is no earlier view to blend
        // from.
        blend_ = hasState_ && live_ ? BlendFor(liveState_, state) : CameraBlend::Cut();
        blending_ = !blend_.isCut();
        blendFrom_ = state_;
        blendElapsed_ = 0;
        live_ = child;
        child->SnapNextUpdate();
    }
    liveState_ = state;
    child->UpdateCameraState(dt);
    CameraPose pose = child->State();
    if (blending_) {
        // The switching update already counts: with a step of 0.1 s the first weight is taken at
        // 0.1, not at 0.
        blendElapsed_ += ignoreTimeScale ? Time::unscaledDeltaTime() : dt;
        float w = blend_.Weight(blendElapsed_);
        pose = CameraPose::Lerp(blendFrom_, pose, w);
        if (w >= 1.0f) blending_ = false;
    }
    state_ = pose;
    hasState_ = true;
}

} // namespace engine
