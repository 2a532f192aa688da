#pragma once
// The nitro look on a race camera: while on, the camera's noise shakes harder and its
// field of view widens toward targetFOV; after a stop the view eases back toward
// originFOV for one second and is then left alone. One camera at a time; the camera
// controller moves the effect to the live camera after each switch. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class VirtualCamera;
struct CameraNoise;
} // namespace engine

class CameraBlur : public engine::Component {
public:
    struct NoiseGains {
        float amplitudeGain = 0;
        float frequencyGain = 0;
    };

    float motionBlurAmount = 0.8f;         // noise amplitude gain while on
    float motionBlurFrequencyGain = 0.8f;  // noise frequency gain while on
    float targetFOV = 70;                  // degrees with nitro
    float originFOV = 60;                  // degrees without
    engine::Ref<engine::VirtualCamera> virtualCamera;  // the camera being eased; null when idle
    NoiseGains originalNoise;  // the gains saved at the effect's start
    bool isUse = false;
    float temp = 60;  // the field of view being eased toward

    // The noise stage of the camera the effect is on (null when none).
    engine::CameraNoise* noise() const;

    void StartGame();
    // Does nothing while already on. A null camera leaves the effect marked on with
    // nothing to show.
    void StartNitroEffect(engine::VirtualCamera* _camera);
    void StopNitroEffect();

    void LateUpdate() override;

private:
    engine::Ref<engine::VirtualCamera> noiseCamera_;
};
