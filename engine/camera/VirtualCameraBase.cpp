/*
 * Maintains the list of participating cameras and resolves missing targets through the chain of
 * parent cameras. registered_ mirrors membership of that list, so a camera enters it once and the
 * destructor knows whether to take it out.
 */
#include "engine/camera/VirtualCameraBase.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

using namespace Mathf;
using namespace Vec;
using namespace Quat;

namespace {
std::vector<VirtualCameraBase*>& Registry() {
    static std::vector<VirtualCameraBase*> list;
    return list;
}
int& Counter() {
    static int n = 0;
    return n;
}
} // namespace

// Only the settings are copied. Registration, activation order and the cached parent start fresh,
// since the copy is not in the list and may sit under another parent.
VirtualCameraBase::VirtualCameraBase(const VirtualCameraBase& o)
    : Component(o), priority(o.priority), follow(o.follow), lookAt(o.lookAt) {}

VirtualCameraBase::~VirtualCameraBase() {
    if (registered_) std::erase(Registry(), this);
}

const std::vector<VirtualCameraBase*>& VirtualCameraBase::AllActive() { return Registry(); }

void VirtualCameraBase::OnParticipationChanged(bool participating) {
    if (participating && !registered_) {
        Registry().push_back(this);
        // The counter only grows, so a camera that is switched off and on again counts as the
        // newest.
        activationOrder_ = ++Counter();
        registered_ = true;
    } else if (!participating && registered_) {
        std::erase(Registry(), this);
        registered_ = false;
    }
}

VirtualCameraBase* VirtualCameraBase::ParentCamera() const {
    // Asked several times a frame per camera; kept while the hierarchy stands.
    if (parent_.fresh()) return parent_.get();
    // The search starts at the parent object, otherwise the camera would find itself.
    Transform* up = transform() ? transform()->parent() : nullptr;
    return parent_.Set(up ? up->GetComponentInParent<VirtualCameraBase>(true) : nullptr);
}

Transform* VirtualCameraBase::Follow() const {
    if (Transform* t = follow.get()) return t;
    VirtualCameraBase* p = ParentCamera();
    return p ? p->Follow() : nullptr;
}

Transform* VirtualCameraBase::LookAt() const {
    if (Transform* t = lookAt.get()) return t;
    VirtualCameraBase* p = ParentCamera();
    return p ? p->LookAt() : nullptr;
}

} // namespace engine
