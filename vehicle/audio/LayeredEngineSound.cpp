/*
 * Works in two steps: FixedUpdate measures the camera distance and decides whether the car is
 * near, and _OnUpdate acts on that by feeding the layers or clearing them away. While near,
 * GasPedal runs first because it sets clipsValue, the ratio at which the curves are read, and
 * moves gasPedalValue, which weights the off-throttle layers. The limiter and reverse layers
 * follow, and KeepAlive closes the update by restarting stopped sources. The reverb zone is
 * handled beside the layers and goes with them when the camera leaves.
 */
#include "vehicle/audio/LayeredEngineSound.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

#include <cmath>

using engine::AudioReverbPreset;
using engine::AudioReverbZone;

LayeredEngineSoundCore::LayerList LayeredEngineSound::Layers() {
    LayerList l;
    l.Add(engineIdle, &CarSoundDataAssets::idleClip);
    l.Add(lowOff, &CarSoundDataAssets::lowOffClip);
    l.Add(lowOn, &CarSoundDataAssets::lowOnClip);
    l.Add(medOff, &CarSoundDataAssets::medOffClip);
    l.Add(medOn, &CarSoundDataAssets::medOnClip);
    l.Add(highOff, &CarSoundDataAssets::highOffClip);
    l.Add(highOn, &CarSoundDataAssets::highOnClip);
    l.Add(maxRPM, &CarSoundDataAssets::maxRPMClip, LayerKind::Limiter);
    l.Add(reversing, &CarSoundDataAssets::reversingClip, LayerKind::Reverse);
    return l;
}

void LayeredEngineSound::_OnStart(float _scaleVolume) {
    LayeredEngineSoundCore::_OnStart(_scaleVolume);
    float distance = 0;
    if (CameraDistance(distance) && isCameraNear) {
        reverbZoneControll = reverbZoneSetting;
        ApplyReverbZone();
    }
    DeriveShakeRange();
}

void LayeredEngineSound::_OnUpdate() {
    if (isCameraNear) {
        GasPedal();
        const float r = clipsValue, m = masterVolume(), pm = pitchMultiplier, off = 1 - gasPedalValue;
        const LayeredSoundConfig& c = Config();
        const CarSoundDataAssets& ext = c.exterior;
        // Each band: its on-throttle layer, then its off-throttle one.
        auto band = [&](engine::Ref<engine::AudioSource>& on, const engine::AudioClipPtr& onClip, bool onNeedsClip,
                        engine::Ref<engine::AudioSource>& offSrc, const engine::AudioClipPtr& offClip,
                        const engine::AnimationCurve& vol, const engine::AnimationCurve& pitch, int priority,
                        float divide) {
            float audible = vol.Evaluate(r) * m;
            float p = pitch.Evaluate(r) * pm;
            UpdateBand(on, onClip, onNeedsClip, audible, audible / divide, p, priority);
            // With an audible volume of 0.8, a divide of 1 and the pedal at 0.75, the on layer
            // plays at 0.8 and this one at 0.2.
            UpdateBand(offSrc, offClip, false, audible, audible * off, p, priority);
        };
        float audible = c.idleVolCurve.Evaluate(r) * m;
        UpdateBand(engineIdle, ext.idleClip, false, audible, audible, c.idlePitchCurve.Evaluate(r) * pm, kIdlePriority);
        band(lowOn, ext.lowOnClip, false, lowOff, ext.lowOffClip, c.lowVolCurve, c.lowPitchCurve, kLowPriority, 1);
        band(medOn, ext.medOnClip, true, medOff, ext.medOffClip, c.medVolCurve, c.medPitchCurve, kMedPriority, 1);
        // UpdateLimiter runs further down, so this is the volume the limiter was left with
        // earlier. At 0.95 or more, an on-throttle high layer of 0.66 plays at 0.2.
        bool limiterLoud = maxRPM && maxRPM->volume() >= kLimiterLoud;
        band(highOn, ext.highOnClip, false, highOff, ext.highOffClip, c.highVolCurve, c.highPitchCurve, kHighPriority,
             limiterLoud ? kHighUnderLimiter : 1.0f);
        UpdateLimiter(r, false);
        UpdateReverse(r, false);
    } else if (!alreadyDestroyed && destroyAudioSources) {
        DropAllLayers();
        RemoveReverbZone();
        // Makes the clean-up run once per departure. With destroyAudioSources off it does not run,
        // and the layers keep playing at their last volumes.
        alreadyDestroyed = true;
    }
    KeepAlive();
}

void LayeredEngineSound::FixedUpdate() {
    float distance = 0;
    if (!CameraDistance(distance)) {
        isCameraNear = false;
        return;
    }
    bool near = distance <= maxDistance;
    // The far-camera clean-up took the reverb zone along with the layers; it comes back
    // with them.
    const bool cameBack = near && !isCameraNear && alreadyDestroyed;
    // Cleared only after cameBack has read it; the other order would leave the car without its
    // reverb zone on return.
    if (near && !isCameraNear) alreadyDestroyed = false;
    isCameraNear = near;
    if (!enableReverseGear && destroyAudioSources) DropLayer(reversing);
    if (!useRPMLimit) DropLayer(maxRPM);
    if (reverbZoneSetting != reverbZoneControll || cameBack) ApplyReverbZone();
}

void LayeredEngineSound::OnDisable() {
    LayeredEngineSoundCore::OnDisable();
    RemoveReverbZone();
}

// ---- gas pedal -------------------------------------------------------------------------------

void LayeredEngineSound::ApproachPedal(float target) {
    // Moves by a share of the remaining gap: at 0.02 s and 5.5 per second the share is 0.11, so a
    // pedal at 0 goes to 0.11 and then to about 0.21. The clamp keeps a long frame from
    // overshooting the target.
    gasPedalValue += (target - gasPedalValue) * engine::Mathf::Clamp01(engine::Time::deltaTime() * gasPedalSimSpeed);
}

void LayeredEngineSound::DeriveShakeRange() {
    // Half-width and centre of the pedal's swing between 1 - shakeVolumeChange and _endRange: 0.35
    // and 1 give 0.175 around 0.825, so the pedal moves from 0.65 to 1.
    _oscillateRange = (_endRange - (1 - shakeVolumeChange)) * 0.5f;
    _oscillateOffset = 1 - shakeVolumeChange + _oscillateRange;
    shakeVolumeChangeDetect = shakeVolumeChange;
}

void LayeredEngineSound::GasPedal() {
    const float rpmRatio = RpmRatio();
    if (gasPedalValueSetting == GasPedalValue::NotSimulated) {
        clipsValue = rpmRatio;
        return;
    }
    if (shakeVolumeChangeDetect != shakeVolumeChange) DeriveShakeRange();
    switch (engineShakeSetting) {
    case EngineShake::Off:
        clipsValue = rpmRatio;
        ApproachPedal(gasPedalPressing ? 1.0f : 0.0f);
        break;
    case EngineShake::AllwaysOn:
        if (gasPedalPressing) {
            ShakeStep(rpmRatio);
        } else {
            // Releasing the pedal rearms the burst for the next press.
            lenght = 0;
            clipsValue = rpmRatio;
            ApproachPedal(0);
        }
        break;
    case EngineShake::Random:
        if (gasPedalPressing) {
            randomShakingValue2 = 0;
            // Zero means not drawn yet, and a draw is at least 0.1, so one draw holds for the
            // whole press. A randomChance of 0.5 lets about 44 percent of presses shake (0.4 of a
            // range of 0.9).
            if (randomShakingValue == 0) randomShakingValue = engine::Random::Global().Range(0.1f, 1.0f);
            if (randomShakingValue < randomChance) {
                ShakeStep(rpmRatio);
            } else {
                ApproachPedal(1);
                clipsValue = rpmRatio;
            }
        } else {
            randomShakingValue = 0;
            clipsValue = rpmRatio;
            if (randomShakingValue2 == 0) randomShakingValue2 = engine::Random::Global().Range(0.1f, 1.0f);
            lenght = 0;
            ApproachPedal(0);
        }
        break;
    }
}

void LayeredEngineSound::ShakeStep(float rpmRatio) {
    if (lenght >= 1) {
        ApproachPedal(1);
        clipsValue = rpmRatio;
        return;
    }
    engine::Random& rng = engine::Random::Global();
    const float t = engine::Time::time();
    const float previous = clipsValue;
    float pedalSpeed = shakeLength, ratioSpeed = shakeLength;
    if (shakeLenghtSetting == ShakeLenghtType::Random) {
        pedalSpeed = static_cast<float>(rng.Range(10, 100));
        ratioSpeed = static_cast<float>(rng.Range(10, 100));
    }
    gasPedalValue = _oscillateOffset + _oscillateRange * std::sin(t * pedalSpeed * previous);
    // The ratio swings by a tenth of the pedal's range, 0.0175 with the defaults, so 0.5 moves
    // between 0.4825 and 0.5175.
    clipsValue2 = rpmRatio + (_oscillateRange / 10) * std::sin(t * ratioSpeed);
    // These steps make a burst last roughly 9 to 100 updates.
    lenght += rng.Range(0.01f, 0.12f);
    clipsValue = clipsValue2;
}

// ---- reverb ------------------------------------------------------------------------------------

void LayeredEngineSound::ApplyReverbZone() {
    if (reverbZoneSetting != AudioReverbPreset::Off) {
        AudioReverbZone* zone = GetComponent<AudioReverbZone>();
        // Destroy acts at the end of the frame, so the zone found may be one already on its way
        // out; a preset set on it would vanish with it.
        if (!zone || zone->IsMarkedForDestroy()) zone = gameObject()->AddComponent<AudioReverbZone>();
        zone->reverbPreset = reverbZoneSetting;
    } else {
        RemoveReverbZone();
    }
    reverbZoneControll = reverbZoneSetting;
}

void LayeredEngineSound::RemoveReverbZone() {
    if (AudioReverbZone* zone = GetComponent<AudioReverbZone>()) engine::Destroy(zone);
}
