#pragma once
// The light engine sound: six looping layers (idle, low, medium and high on throttle, the
// rev limiter and the reverse whine) whose volumes and pitches follow the config's
// curves of the rpm ratio. A layer without an exterior clip is never made.
#include "vehicle/audio/LayeredEngineSoundCore.h"

class LayeredEngineSound_mobile : public LayeredEngineSoundCore {
public:
    void _OnUpdate() override;
    void FixedUpdate() override;

protected:
    LayerList Layers() override;
};
