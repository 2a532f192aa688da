#pragma once
// A camera's orbit helper: it eases its camera's field of view toward orbitFOV every
// frame, and takes drags (through UIDrag) into an orbit angle that is clamped and then
// reset each frame, so the camera's placement never depends on it. The garage scene
// does not place it: on the showroom camera it would pull every view's lens to
// orbitFOV. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class Light;
class Transform;
struct PointerEventData;
} // namespace engine

class PK_CameraOrbit : public engine::Component {
public:
    float defaultOrbitX = 0, defaultOrbitY = 0;
    float orbitY = -50, orbitX = 25;  // deg
    float orbitFOV = 40;              // deg
    float FOVspeed = 2;               // per second
    float distance = 7;               // m
    float minOrbitX = 0, maxOrbitX = 80;
    float orbitYSpeed = 5, orbitXSpeed = 5;
    float orbitSmooth = 10;
    bool orbitReset = false;
    float orbitResetTime = 2, orbitResetTimer = 0, orbitResetSpeed = 10;
    float oldOrbitY = 0, oldOrbitX = 0;
    engine::Quaternion orbitRotation{1, 0, 0, 0};
    engine::Ref<engine::Camera> orbitCamera;
    engine::Ref<engine::Camera> FPSCamera;
    float FPSSmooth = 25;
    engine::Ref<engine::Transform> hood;
    engine::Ref<engine::Light> magicLight;
    float angleLight = 35, detalAngle = 0;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDrag(engine::PointerEventData& data);
    void CarLight() {}  // does nothing
};
