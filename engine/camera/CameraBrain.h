#pragma once
// Sits on the object of a real Camera. After every LateUpdate (the cameras' phase of the
// frame, so every target has moved) it updates the top-level virtual camera of the
// highest priority (the most recently activated among equals) and copies its pose onto
// its transform and its field of view onto the Camera. A change of top-level camera is
// a cut. With no virtual camera live the camera is left alone.
#include "engine/core/Component.h"
#include "engine/core/EngineSubsystem.h"
#include "engine/core/Ref.h"

namespace engine {

class VirtualCameraBase;

class CameraBrain : public Component {
public:
    CameraBrain() = default;
    CameraBrain(const CameraBrain& o) : Component(o), ignoreTimeScale(o.ignoreTimeScale) {}
    ~CameraBrain() override;

    bool ignoreTimeScale = false;  // update the cameras with unscaled time

    VirtualCameraBase* ActiveVirtualCamera() const;
    // One update and copy; the frame hook calls it, tests may too.
    void ManualUpdate();

    void OnEnable() override;
    void OnDisable() override;

private:
    HookHandle hook_;
    Ref<VirtualCameraBase> active_;
};

} // namespace engine
