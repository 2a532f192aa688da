#pragma once
// The car's physics-driven sound, on every race car. From the simulation beside it
// (VehicleController) it derives an engine rpm and gear from the drive wheels' spin;
// every frame the car's EngineSoundBridge copies them into the engine-sound synthesiser
// (LayeredSoundBase), whose update follows. It also plays the continuous sounds of the
// car's own looping sources (skid by the brake input, wind by speed, hard and soft body
// drag) and one-shots (scratches, wheel bumps, impacts).
//
// Rules:
//  - every volume is multiplied by systemSoundVolume = SoundManager::volume x scaleVolume
//    (1 for the player, 0.6 for the rival), applied on output;
//  - the car is silent, at rpm 0, unless a race is live and the car is not paused;
//  - InitForEngine scales the rpm settings by the car's top speed and starts the bridge;
//  - the engine source plays a silent clip: the synthesiser is the audible engine.
// The frame step runs in Update, the wheel bumps in the physics step. Main thread only.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <vector>

class LayeredSoundBase;

namespace KRT {

class EngineSoundBridge;
class VehicleController;

class VehicleAudio : public engine::Component {
public:
    struct Engine {
        engine::Ref<engine::AudioSource> audioSource;  // silenced by the bridge
        float idleRpm = 600;
        float idlePitch = 0.25f;
        float idleVolume = 0.4f;
        float maxRpm = 6000;
        float maxPitch = 1.5f;
        float maxVolume = 0.6f;
        float throttleRpmBoost = 500;      // rpm at full throttle
        float throttleVolumeBoost = 0.4f;  // volume at full throttle
        float wheelsToEngineRatio = 16;    // engine rpm per wheel rpm
        int gears = 5;                     // forward gears, at least 2
        float gearDownRpm = 2500;          // rpm right after an up-shift
        float gearUpRpm = 5000;            // rpm at which a gear is left
        float gearUpRpmRate = 5;           // 1/s, rpm easing after an up-shift
        float gearDownRpmRate = 6;         // 1/s, rpm easing after a down-shift
        float volumeChangeRateUp = 48;     // 1/s
        float volumeChangeRateDown = 16;   // 1/s
    };
    // Turbo and transmission settings; nothing plays them, their sources are only stopped.
    struct EngineExtras {
        engine::Ref<engine::AudioSource> turboAudioSource;
        float turboMinRpm = 3500, turboMaxRpm = 5500, turboMinPitch = 0.8f, turboMaxPitch = 1.5f, turboMaxVolume = 1;
        bool turboRequiresThrottle = true;
        engine::AudioClipPtr turboDumpClip;
        float turboDumpMinRpm = 5000, turboDumpMinInterval = 2, turboDumpMinThrottleTime = 0.3f, turboDumpVolume = 0.5f;
        engine::Ref<engine::AudioSource> transmissionAudioSource;
        float transmissionMaxRatio = 0.9f, transmissionMinPitch = 0.2f, transmissionMaxPitch = 1.1f;
        float transmissionMinVolume = 0.1f, transmissionMaxVolume = 0.2f;
    };
    struct Wheels {
        engine::Ref<engine::AudioSource> skidAudioSource;
        float skidMinSlip = 2, skidMaxSlip = 7;  // not read: the skid follows the brake
        float skidMinPitch = 0.9f, skidMaxPitch = 0.8f, skidMaxVolume = 0.75f;
        engine::Ref<engine::AudioSource> offroadAudioSource;  // only stopped
        float offroadMinSpeed = 1, offroadMaxSpeed = 20, offroadMinPitch = 0.3f, offroadMaxPitch = 2.5f;
        float offroadMinVolume = 0.3f, offroadMaxVolume = 0.6f;
        engine::AudioClipPtr bumpAudioClip;
        float bumpMinForceDelta = 2000, bumpMaxForceDelta = 18000;  // N of downforce jump in one step
        float bumpMinVolume = 0.2f, bumpMaxVolume = 0.6f;
    };
    struct Impacts {
        engine::AudioClipPtr hardImpactAudioClip, softImpactAudioClip;
        float minSpeed = 0.1f, maxSpeed = 10;  // m/s
        float minPitch = 0.3f, maxPitch = 0.6f, randomPitch = 0.2f;
        float minVolume = 0.7f, maxVolume = 1, randomVolume = 0.2f;
    };
    struct Drags {
        engine::Ref<engine::AudioSource> hardDragAudioSource, softDragAudioSource;
        float minSpeed = 2, maxSpeed = 20;  // m/s
        float minPitch = 0.6f, maxPitch = 0.8f, minVolume = 0.8f, maxVolume = 1;
        engine::AudioClipPtr scratchAudioClip;
        float scratchRandomThreshold = 0.02f, scratchMinSpeed = 2, scratchMinInterval = 0.2f;
        float scratchMinPitch = 0.7f, scratchMaxPitch = 1.1f, scratchMinVolume = 0.9f, scratchMaxVolume = 1;
    };
    struct Wind {
        engine::Ref<engine::AudioSource> windAudioSource;
        float minSpeed = 3, maxSpeed = 30;  // m/s
        float minPitch = 0.5f, maxPitch = 1, maxVolume = 0.5f;
    };
    struct WheelAudioData {
        float lastDownforce = 0;      // N
        float lastWheelBumpTime = 0;  // s of physics time
    };
    // The gear and the unclamped engine rpm for a drive-wheel rpm.
    struct GearRpm {
        int gear = 0;
        float rpm = 0;
    };

    engine::Ref<engine::AudioSource> audioClipTemplate;  // optional template of one-shot players
    Engine engine;
    EngineExtras engineExtras;
    Wheels wheels;
    Impacts impacts;
    Drags drags;
    Wind wind;
    float skidRatioChangeRate = 40;       // 1/s
    float offroadSpeedChangeRate = 20;    // not read
    float offroadCutoutSpeed = 0.02f;     // not read
    float dragCutoutSpeed = 0.01f;        // m/s
    float turboRatioChangeRate = 8;       // not read
    float wheelsRpmChangeRateLimit = 100; // rpm/s

    engine::Ref<VehicleController> m_vehicle;
    float m_engineRpm = 0;
    float m_engineThrottleRpm = 0;
    float m_engineRpmDamp = 0;
    float m_wheelsRpm = 0;
    int m_gear = 0;  // -1 reverse, 0 neutral, 1.. forward
    int m_lastGear = 0;
    float m_skidRatio = 0;
    float m_offroadSpeed = 0, m_lastScratchTime = 0, m_turboRatio = 0, m_lastTurboDumpTime = 0,
          m_lastThrottleInput = 0, m_lastThrottlePressedTime = 0;
    std::vector<WheelAudioData> m_audioData;
    engine::Ref<LayeredSoundBase> layeredEngineSound_Mobile;
    engine::Ref<EngineSoundBridge> soundBridge;
    float maxspeedbase = 40;  // m/s: the top speed the rpm settings are written for
    float scaleVolume = 1;

    // Called by the race set-up once the car's top speed is set: 1 the player, 0.6 the rival.
    void InitForEngine(float _scaleVolume);

    float simulatedGearRatio() const;  // m_engineRpm / engine.maxRpm, for the rpm gauge
    int simulatedGear() const { return m_gear; }
    float simulatedEngineRpm() const { return m_engineRpm; }
    void OnExterior(bool isOnExterior);
    float systemSoundVolume() const;
    bool isRace() const;

    void PlayOneTime(const engine::AudioClipPtr& clip, engine::Vector3 position, float volume) {
        PlayOneTime(clip, position, volume, 1);
    }
    void PlayOneTime(const engine::AudioClipPtr& clip, engine::Vector3 position, float volume, float pitch);
    void StopAllAudioSources();
    void DoImpactAudio();

    static GearRpm SimulatedGear(const Engine& e, float wheelsRpm);

    // The rules of the looping sources. Each skips a missing source, sets pitch and
    // volume (x systemSoundVolume), and keeps the source looping and playing.
    // Pitch over minPitch..maxPitch and volume over minVolume..maxVolume at ratio 0..1.
    void ProcessContinuousAudio(engine::AudioSource* s, float ratio, float minPitch, float maxPitch, float minVolume,
                                float maxVolume) const;
    void ProcessContinuousAudioPitch(engine::AudioSource* s, float ratio, float minPitch, float maxPitch) const;
    // Eases the engine source's volume toward `target` at the up or down rate (1/s).
    void ProcessVolume(engine::AudioSource* s, float target, float rateUp, float rateDown, float dt);
    // By a speed: stopped below `cutout`, fading in up to minSpeed, then over the ranges
    // up to maxSpeed.
    void ProcessSpeedBasedAudio(engine::AudioSource* s, float value, float cutout, float minSpeed, float maxSpeed,
                                float cutoutPitch, float minPitch, float maxPitch, float minVolume,
                                float maxVolume) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void EngineStep(float dt);
    void DragStep();
    void WindStep();
    void SkidStep(float dt);
    void WheelBumpStep();

    float engineVolume_ = 0;  // the engine source's eased volume before systemSoundVolume
    engine::Subscription impactToken_;
};

} // namespace KRT
