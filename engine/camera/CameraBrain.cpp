/*
 * Drives the real camera from a per-frame hook: it picks the winning virtual camera, updates it,
 * then copies the resulting pose to its own transform. The hook exists only while the component is
 * enabled. The last winner is remembered in order to notice a change.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/camera/VirtualCameraBase.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {

using namespace Mathf;
using namespace Vec;
using namespace Quat;

CameraBrain::~CameraBrain() = default;

void CameraBrain::OnEnable() {
    // Keeps a repeated enable from adding a second hook.
    if (hook_.active() || !Engine::Current()) return;
    hook_ = Engine::Current()->AddHook(Phase::PostLateUpdate, [this] { ManualUpdate(); });
}

void CameraBrain::OnDisable() { hook_.Remove(); }

VirtualCameraBase* CameraBrain::ActiveVirtualCamera() const {
    VirtualCameraBase* best = nullptr;
    for (VirtualCameraBase* c : VirtualCameraBase::AllActive()) {
        // A child camera is left to its parent and does not compete here.
        if (c->ParentCamera()) continue;
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->activationOrder() > best->activationOrder()))
            best = c;
    }
    return best;
}

void CameraBrain::ManualUpdate() {
    VirtualCameraBase* cam = ActiveVirtualCamera();
    if (!cam) return;
    if (cam != active_.get()) {
        // Must come before the update below, which is the one that should snap.
        cam->SnapNextUpdate();
        active_ = cam;
    }
    cam->UpdateCameraState(ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime());
    CameraPose pose = cam->State();
    transform()->SetPositionAndRotation(pose.position, pose.rotation);
    if (Camera* out = GetComponent<Camera>()) out->fieldOfView = Clamp(pose.fieldOfView, 1.0f, 179.0f);
}

} // namespace engine
