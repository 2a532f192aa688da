#pragma once
// Hides a lens flare that is far ahead while the curved world is on (the bend would
// show it floating off the road): beyond maxDistance (the camera's near-prop cull
// distance + 30 m, within 70..120) it is dark, otherwise it has its authored brightness.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class LensFlare;
}
class CameraRenderManager;

class LenFlareController : public engine::Component {
public:
    engine::Ref<CameraRenderManager> cameraMain;
    float distance = 0;    // m ahead of the camera, last measured
    float brightness = 0;  // the flare's own brightness
    float maxDistance = 0; // m
    engine::Ref<engine::LensFlare> lensFlare;
    bool isFirstActive = true;

    void OnEnable() override;
    void Start() override;
    void Update() override;
};
