/*
 * Switches a flare between its authored brightness and dark, by its distance ahead of the camera
 * object.
 */
#include "race/camera/LenFlareController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/LensFlare.h"
#include "race/camera/CameraRenderManager.h"

void LenFlareController::OnEnable() {
    if (!isFirstActive) return;
    if (!cameraMain) cameraMain = engine::FindObjectOfType<CameraRenderManager>();
    CameraRenderManager* cam = cameraMain.get();
    if (!cam) return;  // tried again at the next activation
    // A middleLength of 50 gives 80 m; 20 would give 50 and is raised to 70, and 100 would give
    // 130 and is cut to 120.
    maxDistance = engine::Mathf::Clamp(cam->middleLength + 30.0f, 70.0f, 120.0f);
    // The limit is worked out once, so later changes to middleLength do not reach it.
    isFirstActive = false;
}

void LenFlareController::Start() {
    if (!lensFlare) lensFlare = GetComponent<engine::LensFlare>();
    if (engine::LensFlare* flare = lensFlare.get()) brightness = flare->brightness;
}

void LenFlareController::Update() {
    CameraRenderManager* cam = cameraMain.get();
    engine::LensFlare* flare = lensFlare.get();
    if (!cam || !flare) return;
    if (cam->useCurved) {
        // Signed, so a flare behind the camera measures negative and stays lit.
        distance = transform()->position().z - cam->transform()->position().z;
        flare->brightness = distance < maxDistance ? brightness : 0.0f;
    } else {
        flare->brightness = brightness;
    }
}
