#pragma once
// The car's nitro. A boost raises the simulation's top speed by `nitroScaleSpeed` (once
// per real change of the switch, so an on/off pair restores it exactly) and pushes the
// car forward in every physics step while it lasts; the boost sound fades in and out
// with it while a race is live and the race wants the effect. Main thread only.
#include <functional>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
} // namespace engine
namespace KRT {
class VehicleController;
}

class VehicleNitro : public engine::Component {
public:
    // A looping sound whose volume and pitch ramp toward their "on" or "off" ends while
    // its condition holds or not; it plays while its volume is above zero.
    struct ConditionalSound {
        std::function<bool()> condition = [] { return false; };
        engine::Ref<engine::AudioSource> snd;
        float volume = 0;
        float maxVolume = 1;
        float volumePower = 2;  // heard volume = volume ^ power
        float onRate = 1;       // volume per second
        float offRate = 1;
        float pitch = 1;
        float onPitch = 1;
        float offPitch = 1;
        float onPitchRate = 1;  // pitch per second
        float offPitchRate = 1;
        bool pitchInverted = false;

        ConditionalSound() = default;
        explicit ConditionalSound(engine::AudioSource* source) : snd(source) {}
        ConditionalSound(engine::AudioSource* source, float maxV) : snd(source), maxVolume(maxV) {}
        ConditionalSound(engine::AudioSource* source, float on, float off)
            : snd(source), onRate(on), offRate(off) {}
        ConditionalSound(engine::AudioSource* source, float maxV, float on, float off)
            : snd(source), maxVolume(maxV), onRate(on), offRate(off) {}

        // One frame of dt seconds; does nothing without a source.
        void Update(float dt);
    };

    ConditionalSound boostSnd;
    float nitroScaleSpeed = 1.2f;
    float nitroForce = 100;
    engine::Ref<KRT::VehicleController> vehicleController;  // found on the car when unset
    engine::Ref<engine::Rigidbody> body;                   // found on the car when unset
    bool useEffect = false;  // the race wants the flame and the sound while boosting

    bool boostSuccess() const { return _boosting; }
    // A real change scales the top speed once: true multiplies it by nitroScaleSpeed,
    // false divides it again, so a pair restores it. Setting the current value does
    // nothing.
    void SetBoostSuccess(bool on);
    // Scale the top speed without touching the switch.
    void StartBoost();
    void EndBoost();
    // The forward acceleration of the push, m/s^2. The push was designed as a request
    // of nitroForce x 0.02 s made once per 60 fps frame and applied over one 0.02 s step;
    // spread over the physics steps it is the same 2.4 m/s^2 (defaults) at any frame rate.
    float PushAcceleration() const;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

    bool _boosting = false;

private:
    void Find();
};
