#pragma once
// Virtual cameras: components that each propose a camera pose. They draw nothing; the
// CameraBrain on the real camera asks the top-level live one for its pose after every
// LateUpdate and copies it onto its transform and lens. A virtual camera on an object
// below a state-driven camera is that camera's child: it takes the parent's follow and
// look-at targets while its own are unset, and only the parent updates it.
// Main thread only.
#include <vector>

#include "engine/camera/CameraPose.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Transform;

class VirtualCameraBase : public Component {
public:
    using KindOwner = VirtualCameraBase;
    static constexpr uint32_t kOwnKind = ComponentKind::VirtualCamera;
    static constexpr uint32_t kKinds = Component::kKinds | kOwnKind;

    VirtualCameraBase() = default;
    VirtualCameraBase(const VirtualCameraBase& o);
    ~VirtualCameraBase() override;

    int priority = 10;  // the brain shows the highest among top-level cameras
    Ref<Transform> follow;
    Ref<Transform> lookAt;

    // Own target, else the parent camera's (recursively).
    Transform* Follow() const;
    Transform* LookAt() const;
    // The virtual camera on the nearest ancestor object, when there is one.
    VirtualCameraBase* ParentCamera() const;

    // Advances the camera by dt seconds of game time and recomputes its pose.
    virtual void UpdateCameraState(float dt) = 0;
    virtual CameraPose State() const = 0;
    // The next update places the camera where it wants to be, without damping (a
    // camera that goes live after standing idle must not sweep from its old place).
    virtual void SnapNextUpdate() {}

    // Active and enabled virtual cameras, in the order they became active.
    static const std::vector<VirtualCameraBase*>& AllActive();
    int activationOrder() const { return activationOrder_; }

protected:
    void OnParticipationChanged(bool participating) override;

private:
    mutable HierarchyCached<VirtualCameraBase> parent_;
    int activationOrder_ = 0;
    bool registered_ = false;
};

} // namespace engine
