/*
 * Awake turns rotateType into a unit axis, replacing what rotation held, and Update turns the
 * object about it, so a later change of rotateType has no effect.
 */
#include "foundation/ui/BasicRotate.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

using namespace engine;

void BasicRotate::Awake() {
    switch (rotateType) {
    case RotateType::X: rotation = Vector3(1, 0, 0); break;
    case RotateType::Y: rotation = Vector3(0, 1, 0); break;
    case RotateType::Z: rotation = Vector3(0, 0, 1); break;
    }
}

void BasicRotate::Update() { transform()->Rotate(rotation, speed * Time::deltaTime(), Transform::Space::Self); }
