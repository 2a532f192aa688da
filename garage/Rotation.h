#pragma once
// The showroom turntable: it follows a horizontal drag of the first touch, then keeps
// spinning in that direction, easing from the drag speed back to the idle speed.
// Touches that began over the UI (InputReceiveManager::isOverUI) never turn it; while
// isDrag is set (a shop or the upgrade view is open) it does nothing. Runs after every
// frame's updates. Lives in the garage scene (the first one wins). Main thread only.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "foundation/app/StaticInstance.h"

namespace engine {
class GameObject;
}
class InputReceiveManager;

class Rotation : public Singleton<Rotation> {
public:
    engine::Ref<engine::GameObject> Car;  // what the turntable turns
    float speedRotation = 10;   // deg/s, idle spin
    float scaleSpeedIdle = 10;  // speed factor right after a drag; also the drag-follow factor
    bool isDrag = false;
    engine::Vector3 lastPos{0.0f}, firstPos{0.0f}, delta{0.0f};  // screen pixels, z 0
    float yPhaseTarget = 0, xPhaseTarget = 0;
    float xSensitivity = 0.1f, ySensitivity = 0.1f;  // deg per pixel
    int rotateDir = 1;
    engine::Ref<InputReceiveManager> inputReceiveManager;
    float currentScaleSpeed = 1;
    float temx = 0, temy = 0;
    float tempDelta = 0;        // deg/s the car follows a drag at; set at start
    float targetRotation = 0;   // deg still to turn for the drag

    void Start() override;
    void LateUpdate() override;
};
