#pragma once
// The race camera's render settings. For now a stand-in that keeps the curved-world
// switch the race sets at start; the cameras-and-curved-world issue adds the blur, the
// flares and the per-layer culling.
#include "engine/core/Component.h"

class CameraRenderManager : public engine::Component {
public:
    bool useCurved = false;
};
