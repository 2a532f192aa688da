/*
 * Raises a camera's noise gains when nitro starts, puts the saved gains back when it stops, and
 * moves the lens a little each LateUpdate. Two camera references are kept because the noise ends
 * at once while the lens still needs time to ease back.
 */
#include "race/camera/CameraBlur.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace {
constexpr const char* kTweenId = "CameraBlur";
}

engine::CameraNoise* CameraBlur::noise() const {
    engine::VirtualCamera* cam = noiseCamera_.get();
    return cam ? cam->noise() : nullptr;
}

void CameraBlur::StartGame() {
    isUse = false;
    originalNoise = NoiseGains{};
    virtualCamera = nullptr;
}

void CameraBlur::StartNitroEffect(engine::VirtualCamera* _camera) {
    if (isUse) return;
    isUse = true;
    if (!_camera) return;
    // A delayed call left from the last stop would otherwise clear virtualCamera in the middle of
    // this effect.
    engine::TweenManager::Kill(kTweenId);
    virtualCamera = _camera;
    noiseCamera_ = _camera;
    if (engine::CameraNoise* n = noise()) {
        originalNoise = NoiseGains{n->amplitudeGain, n->frequencyGain};
        n->amplitudeGain = motionBlurAmount;
        n->frequencyGain = motionBlurFrequencyGain;
    }
}

void CameraBlur::StopNitroEffect() {
    if (!isUse) return;
    isUse = false;
    if (engine::CameraNoise* n = noise()) {
        n->amplitudeGain = originalNoise.amplitudeGain;
        n->frequencyGain = originalNoise.frequencyGain;
    }
    engine::TweenManager::Kill(kTweenId);
    engine::Ref<CameraBlur> self(this);
    engine::Tween::DelayedCall(1.0f, [self] {
        if (self) self->virtualCamera = nullptr;
    }, false).SetId(kTweenId).SetTarget(this);
    noiseCamera_ = nullptr;
}

void CameraBlur::LateUpdate() {
    engine::VirtualCamera* cam = virtualCamera.get();
    if (!cam) return;
    temp = isUse ? targetFOV : originFOV;
    // At 0.02 s a frame the step is 0.12 of the gap, so 60 heading for 70 becomes 61.2. The clamp
    // prevents overshoot on long frames.
    cam->lens.fieldOfView += (temp - cam->lens.fieldOfView) * engine::Mathf::Clamp01(6.0f * engine::Time::deltaTime());
}
