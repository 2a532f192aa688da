/*
 * Compares the main camera's position with the plate's facing every frame and switches the label.
 */
#include "garage/PlateNumberFacing.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"

void PlateNumberFacing::LateUpdate() {
    engine::Text* text = label.get();
    engine::Camera* cam = engine::Camera::main();
    if (!text || !cam) return;
    // The plate and its label face the object's -z.
    engine::Vector3 facing = transform()->rotation() * engine::Vector3(0.0f, 0.0f, -1.0f);
    // Positive means under 90 degrees from the facing; exactly edge-on counts as behind.
    bool inFront = glm::dot(cam->transform()->position() - transform()->position(), facing) > 0.0f;
    if (text->enabled() != inFront) text->SetEnabled(inFront);
}
