/*
 * Awake finds the camera on its own object and Update eases its lens; drags touch only this
 * component's fields.
 */
#include "garage/PK_CameraOrbit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>

void PK_CameraOrbit::Awake() { orbitCamera = gameObject()->GetComponent<engine::Camera>(); }

void PK_CameraOrbit::OnEnable() { orbitX = 25; }

void PK_CameraOrbit::Update() {
    // Each frame closes a share of the remaining gap, 4 percent at speed 2 and 0.02 s; the clamp
    // prevents overshoot on long frames.
    if (engine::Camera* cam = orbitCamera.get())
        cam->fieldOfView += (orbitFOV - cam->fieldOfView) * std::clamp(FOVspeed * engine::Time::deltaTime(), 0.0f, 1.0f);
    orbitX = std::clamp(orbitX, minOrbitX, maxOrbitX);
    orbitX = 25;
    orbitY = 0;
}

void PK_CameraOrbit::OnDrag(engine::PointerEventData& data) {
    orbitY += data.delta.x * orbitYSpeed / 100.0f;
    orbitX -= data.delta.y * orbitXSpeed / 100.0f;
    orbitResetTimer = 0;
}
