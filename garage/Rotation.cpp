/*
 * Turns the showroom car after the frame's updates. Touch movement is gathered into delta,
 * converted to degrees owed in targetRotation, and worked off at the fixed rate tempDelta; when
 * the debt is gone, the car spins on in rotateDir while its speed eases to idle.
 */
#include "garage/Rotation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "vehicle/audio/InputReceiveManager.h"

#include <algorithm>
#include <cmath>

using namespace engine;

void Rotation::Start() {
    inputReceiveManager = InputReceiveManager::Instance();
    if (!inputReceiveManager) inputReceiveManager = FindObjectOfType<InputReceiveManager>();
    targetRotation = 0;
    currentScaleSpeed = 1;
    // Computed once, 10 * 10 = 100 deg/s by default, so later changes to either factor do not
    // alter the follow rate.
    tempDelta = scaleSpeedIdle * speedRotation;
}

void Rotation::LateUpdate() {
    if (isDrag) return;
    if (Input::touchCount() > 0) {
        Touch t = Input::GetTouch(0);
        Vector3 pos(t.position.x, t.position.y, 0.0f);
        if (t.phase == TouchPhase::Began) {
            firstPos = lastPos = pos;
            // A drag that began over the UI leaves its movement here; it must not
            // become a jump of the next drag.
            delta = Vector3(0.0f);
        } else if (t.phase == TouchPhase::Moved) {
            delta = pos - lastPos;
            lastPos = pos;
        }
    }
    InputReceiveManager* input = inputReceiveManager.get();
    bool overUI = input && input->isOverUI;
    if (glm::dot(delta, delta) >= 1e-10f && !overUI) {
        temx = delta.x * xSensitivity;
        temy = delta.y * ySensitivity;
        // The length of the whole movement counts, and x gives just the sign: 30 pixels right and
        // 40 up make 3 and 4 degrees, a step of +5.
        float step = std::sqrt(temx * temx + temy * temy);
        if (temx < 0) step = -step;
        yPhaseTarget = step;
        targetRotation += step;
        // Opposite in sign to targetRotation, so adding follow * rotateDir below brings the debt
        // towards zero.
        rotateDir = targetRotation > 0 ? -1 : 1;
        delta = Vector3(0.0f);
    }
    GameObject* car = Car.get();
    float dt = Time::deltaTime();
    float follow = tempDelta * dt;
    // With 5 degrees owed and 2 per frame, the car turns by -2 and leaves 3, then by -2 again; the
    // remaining 1 is less than a step and is dropped.
    if (std::fabs(targetRotation) > follow) {
        if (car) car->transform()->Rotate(Vector3(0, 1, 0), follow * static_cast<float>(rotateDir));
        float next = targetRotation + follow * static_cast<float>(rotateDir);
        targetRotation = std::fabs(next) < follow ? 0.0f : next;
        currentScaleSpeed = scaleSpeedIdle;
    } else {
        // Closes part of the gap to 1 each frame: at dt 0.02 the share is 0.12, so 10 becomes
        // 8.92. The clamp keeps a long frame from overshooting.
        currentScaleSpeed += (1.0f - currentScaleSpeed) * std::clamp(6.0f * dt, 0.0f, 1.0f);
        if (car)
            car->transform()->Rotate(Vector3(0, 1, 0), currentScaleSpeed * speedRotation * static_cast<float>(rotateDir) * dt);
    }
}
