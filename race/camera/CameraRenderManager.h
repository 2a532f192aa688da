#pragma once
// The race camera's render settings: when it starts it culls near props (layer 7) at
// `middleLength` and far scenery (layers 8 and 9) at `farLength`; every other layer
// draws to the far plane. `useCurved` (set by the race at each start) tells the lens
// flares whether the bend is on.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

class CameraRenderManager : public engine::Component {
public:
    engine::Ref<engine::Camera> m_camera;  // the object's own camera when unset
    float middleLength = 50;  // m
    float farLength = 150;    // m
    bool useCurved = false;

    void SetUseCurved(bool on) { useCurved = on; }
    float GetMiddleDistance() const { return middleLength; }
    float GetFarDistance() const { return farLength; }

    void Start() override;
};
