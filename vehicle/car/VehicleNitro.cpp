/*
 * Keeps the boost switch and lets the physics and frame updates act on it. SetBoostSuccess changes
 * the top speed and the switch together, FixedUpdate pushes the car while the switch is on, and
 * Update ramps the boost sound through a condition set in Awake.
 */
#include "vehicle/car/VehicleNitro.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "vehicle/audio/SoundManager.h"
#include "vehicle/car/RaceStatus.h"
#include "vehicle/physics/VehicleController.h"

namespace {
constexpr float kDesignStep = 0.02f;       // s, the physics step the push was tuned with
constexpr float kDesignFrameRate = 60.0f;  // frames per second it was tuned at
} // namespace

void VehicleNitro::ConditionalSound::Update(float dt) {
    engine::AudioSource* source = snd.get();
    if (!source) return;
    // A bad time step counts as zero, because a NaN added to volume or pitch would stay there in
    // later frames.
    if (!engine::Mathf::IsFinite(dt) || dt < 0) dt = 0;
    const bool on = condition && condition();
    pitchInverted = onPitch < offPitch;
    volume += (on ? onRate : -offRate) * dt;
    volume = engine::Mathf::Clamp(volume, 0.0f, engine::Mathf::Max(maxVolume, 0.0f));
    // With power 2, a volume of 0.5 is heard at 0.25 before the global factor.
    source->SetVolume(std::pow(volume, volumePower) * SoundManager::volume);
    if (!pitchInverted) {
        pitch += (on ? onPitchRate : -offPitchRate) * dt;
        pitch = engine::Mathf::Clamp(pitch, offPitch, onPitch);
    } else {
        pitch += (on ? -onPitchRate : offPitchRate) * dt;
        // Here the "on" pitch is the lower end, so the signs and the clamp bounds swap. With
        // onPitch 0.8 and offPitch 1, boosting lowers the pitch to 0.8.
        pitch = engine::Mathf::Clamp(pitch, onPitch, offPitch);
    }
    source->SetPitch(pitch);
    if (volume > 0) {
        // Playback follows the ramped volume and not the condition, so the fade-out is heard to
        // its end.
        if (!source->isPlaying()) source->Play();
    } else if (source->isPlaying()) {
        source->Stop();
    }
}

void VehicleNitro::Find() {
    if (!vehicleController) vehicleController = GetComponent<KRT::VehicleController>();
    if (!body) body = GetComponent<engine::Rigidbody>();
}

void VehicleNitro::Awake() {
    Find();
    // Set here (not copied with the component) so a copied car asks about itself.
    engine::Ref<VehicleNitro> self(this);
    boostSnd.condition = [self] {
        VehicleNitro* n = self.get();
        if (!n || !n->_boosting || !n->useEffect) return false;
        return KRT::RaceStatus::RaceOn();
    };
}

void VehicleNitro::SetBoostSuccess(bool on) {
    // Without this return, two "on" calls in a row would scale the top speed by 1.2 x 1.2 = 1.44.
    if (on == _boosting) return;
    if (on) StartBoost();
    else EndBoost();
    _boosting = on;
}

void VehicleNitro::StartBoost() {
    Find();
    if (KRT::VehicleController* vc = vehicleController.get()) vc->maxSpeedForward *= nitroScaleSpeed;
}

void VehicleNitro::EndBoost() {
    Find();
    KRT::VehicleController* vc = vehicleController.get();
    // Divides by the current factor, so nitroScaleSpeed must not change during a boost: 50 becomes
    // 60 and then 50 again only with the same 1.2.
    if (vc && nitroScaleSpeed != 0) vc->maxSpeedForward /= nitroScaleSpeed;
}

float VehicleNitro::PushAcceleration() const { return nitroForce * kDesignStep * kDesignStep * kDesignFrameRate; }

void VehicleNitro::Update() { boostSnd.Update(engine::Time::deltaTime()); }

void VehicleNitro::FixedUpdate() {
    if (!_boosting) return;
    if (engine::Rigidbody* rb = body.get()) rb->AddForce(transform()->forward() * PushAcceleration(), engine::ForceMode::Acceleration);
}
