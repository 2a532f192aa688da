#pragma once
// A virtual camera that shows one of its child virtual cameras, chosen by the state an
// Animator is playing: each instruction names a state and the child it makes live (a
// state without an instruction shows the first child). When the state changes, the new
// child blends in from wherever the view was (a blend interrupted midway continues from
// the mixed pose) with the blend of the first matching rule ("*" matches any state), else
// the default blend. Blends run in game time unless ignoreTimeScale. Children inherit its
// follow and look-at targets while theirs are unset.
#include <string>
#include <vector>

#include "engine/camera/CameraBlend.h"
#include "engine/camera/VirtualCameraBase.h"

namespace engine {

class Animator;

class StateDrivenCamera : public VirtualCameraBase {
public:
    struct Instruction {
        std::string state;
        Ref<VirtualCameraBase> camera;
    };
    Ref<Animator> animatedTarget;  // the Animator on this object when unset
    std::vector<Instruction> instructions;
    CameraBlend defaultBlend = CameraBlend::EaseInOut(0.5f);
    std::vector<CameraBlendRule> customBlends;
    bool ignoreTimeScale = false;

    // The child the animator's current state makes live (null without children).
    VirtualCameraBase* LiveChild() const;
    // Virtual cameras on the direct child objects, in child order.
    std::vector<VirtualCameraBase*> ChildCameras() const;
    bool IsBlending() const { return blending_; }
    CameraBlend BlendFor(const std::string& from, const std::string& to) const;

    void UpdateCameraState(float dt) override;
    CameraPose State() const override { return state_; }
    void SnapNextUpdate() override;

private:
    Animator* Target() const;
    std::string CurrentState() const;
    Ref<VirtualCameraBase> live_;
    std::string liveState_;
    CameraPose state_;
    CameraPose blendFrom_;
    CameraBlend blend_;
    float blendElapsed_ = 0;
    bool blending_ = false;
    bool hasState_ = false;
};

} // namespace engine
