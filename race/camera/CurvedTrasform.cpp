/*
 * Moves one object sideways and up by the world's current bend, recomputed each update from the
 * camera's z.
 */
#include "race/camera/CurvedTrasform.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CurvedBend.h"
#include "foundation/app/Helpers.h"
#include "race/camera/CurvedWorld.h"

void CurvedTrasform::Start() {
    curvedWorld = CurvedWorld::Instance();
    if (!curvedWorld) curvedWorld = engine::FindObjectOfType<CurvedWorld>();
    if (engine::Camera* cam = Helpers::Camera()) cameraTransform = cam->transform();
    // Each bend starts from this position rather than the last result, so offsets never add up.
    originalPos = transform()->localPosition();
}

void CurvedTrasform::Update() {
    CurvedWorld* world = curvedWorld.get();
    if (!world || !world->useCurved) return;
    if (!cameraTransform)
        if (engine::Camera* cam = Helpers::Camera()) cameraTransform = cam->transform();
    engine::Transform* cam = cameraTransform.get();
    if (!cam) return;
    const float z = transform()->position().z, camZ = cam->position().z;
    // Negative while the object is still before the start of the bend; the offset below does not
    // read it.
    distance = std::abs(z - camZ) - world->Distance;
    // The renderer's own formula, fed with the CPU's distance (never nearer than 10 m).
    engine::CurvedBend::Params bend{world->curvature, world->Distance, true};
    // With curvature x 0.002, Distance 100 and an object 150 m away, d is 50 and x moves by 0.002
    // * 2500 = 5 m.
    engine::Vector2 o = engine::CurvedBend::Offset(z, camZ, bend);
    transform()->SetLocalPosition(originalPos + engine::Vector3(o.x, o.y, 0.0f));
}
