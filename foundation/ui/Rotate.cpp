/*
 * Adds to its own copy of the angles and writes all three back each frame, so turns made elsewhere
 * are overwritten.
 */
#include "foundation/ui/Rotate.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

using namespace engine;

void Rotate::Start() { angle = transform()->eulerAngles(); }

void Rotate::Update() {
    angle.y += kDegreesPerSecond * Time::deltaTime();
    transform()->SetEulerAngles(angle);
}
