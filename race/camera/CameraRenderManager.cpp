/*
 * Reads the two cull lengths once at start, so changing them later leaves the camera as it was.
 */
#include "race/camera/CameraRenderManager.h"

#include <array>

#include "engine/render/Camera.h"

void CameraRenderManager::Start() {
    if (!m_camera) m_camera = GetComponent<engine::Camera>();
    engine::Camera* cam = m_camera.get();
    if (!cam) return;
    // A zero entry leaves its layer drawing to the far plane.
    std::array<float, 32> distances{};
    distances[7] = middleLength;
    distances[8] = farLength;
    distances[9] = farLength;
    cam->SetLayerCullDistances(distances);
}
