/*
 * Turns the state of a vehicle into sound. Each frame of a running race, Update simulates a
 * gearbox from the speed of the driven wheels for the engine loop, then sets the drag, wind and
 * skid loops; outside a race or while paused it silences them. FixedUpdate watches the wheel loads
 * for bumps, and the vehicle's impact event triggers DoImpactAudio. Loops go through the shared
 * Process methods, and bumps, scratches and impacts through PlayOneTime, with systemSoundVolume()
 * applied on output. OnEnable must have found the vehicle before any of this can run.
 */
#include "vehicle/audio/VehicleAudio.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "vehicle/audio/EngineSoundBridge.h"
#include "vehicle/audio/LayeredSoundBase.h"
#include "vehicle/audio/SoundManager.h"
#include "vehicle/car/RaceStatus.h"
#include "vehicle/physics/VehicleController.h"

#include <cmath>

using engine::AudioSource;
using engine::Mathf::Clamp01;
using engine::Vector3;

namespace KRT {
namespace {

// Eased values feed into the next frame, so a single NaN from the physics would stay in them for
// good; it is turned into 0 on the way in.
float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

// (v - lo) / (hi - lo) within 0..1; 0 when the range is empty or broken.
float RangeRatio(float v, float lo, float hi) {
    // For example, 15 in the range 10 to 30 gives 0.25. An empty range divides by zero, and the
    // resulting NaN or infinity becomes 0.
    float r = (v - lo) / (hi - lo);
    return std::isfinite(r) ? Clamp01(r) : 0.0f;
}

} // namespace

// ---- set-up -------------------------------------------------------------------------------------

void VehicleAudio::OnEnable() {
    if (!soundBridge) soundBridge = GetComponent<EngineSoundBridge>();
    if (!layeredEngineSound_Mobile) layeredEngineSound_Mobile = GetComponent<LayeredSoundBase>();
    m_vehicle = GetComponent<VehicleController>();
    if (VehicleController* vc = m_vehicle.get()) {
        // Ask the vehicle for the contact and tire data that the impact, drag and wheel sounds
        // read.
        vc->processContacts = true;
        vc->computeExtendedTireData = true;
        // Once for the car's life: a second subscription would double every impact.
        if (!impactToken_.active()) {
            engine::Ref<VehicleAudio> self(this);
            impactToken_ = vc->onImpact.Subscribe([self] {
                if (self) self->DoImpactAudio();
            });
        }
    }
    // SimulatedGear counts the gears above the second as gears - 2, which must not be negative.
    if (engine.gears <= 1) engine.gears = 2;
    m_wheelsRpm = 0;
    // EngineStep picks a rate only when the gear changes, so the easing needs a starting rate
    // until the first shift.
    m_engineRpmDamp = engine.gearUpRpmRate;
}

void VehicleAudio::OnDisable() { StopAllAudioSources(); }

void VehicleAudio::InitForEngine(float _scaleVolume) {
    scaleVolume = _scaleVolume;
    if (VehicleController* vc = m_vehicle.get()) {
        // A car faster than the base speed gets a proportionally wider rpm range: 60 against a
        // base of 50 gives 1.2, so a maximum of 6000 becomes 7200. All four values scale together,
        // which keeps the shift points in proportion. The fields are changed in place, so another
        // call multiplies them again.
        float k = vc->maxSpeedForward / maxspeedbase;
        if (std::isfinite(k) && k > 0) {
            engine.idleRpm *= k;
            engine.maxRpm *= k;
            engine.gearDownRpm *= k;
            engine.gearUpRpm *= k;
        }
    }
    if (EngineSoundBridge* b = soundBridge.get()) b->_OnStart(_scaleVolume);
}

// ---- state --------------------------------------------------------------------------------------

float VehicleAudio::simulatedGearRatio() const {
    // Measured from zero rpm and not from idle, so 900 of 6000 gives 0.15. A zero maximum yields
    // 0.
    float r = m_engineRpm / engine.maxRpm;
    return std::isfinite(r) ? r : 0.0f;
}

void VehicleAudio::OnExterior(bool isOnExterior) {
    if (LayeredSoundBase* s = layeredEngineSound_Mobile.get()) s->OnExterior(isOnExterior);
}

// Read again at each use, so a change of the effect volume reaches the running loops on their next
// update.
float VehicleAudio::systemSoundVolume() const { return SoundManager::volume * scaleVolume; }

bool VehicleAudio::isRace() const {
    return KRT::RaceStatus::RaceOn();
}

void VehicleAudio::StopAllAudioSources() {
    for (AudioSource* s : {engine.audioSource.get(), engineExtras.turboAudioSource.get(),
                           engineExtras.transmissionAudioSource.get(), wheels.skidAudioSource.get(),
                           wheels.offroadAudioSource.get(), drags.hardDragAudioSource.get(),
                           drags.softDragAudioSource.get(), wind.windAudioSource.get()})
        if (s) s->Stop();
}

// ---- the frame ------------------------------------------------------------------------------------

void VehicleAudio::Update() {
    VehicleController* vc = m_vehicle.get();
    if (!vc) return;
    if (vc->paused() || !isRace()) {
        // Starting again from 0 makes the engine sound climb from the bottom of its range when the
        // race begins or resumes.
        m_engineRpm = 0;
        StopAllAudioSources();
        if (LayeredSoundBase* s = layeredEngineSound_Mobile.get()) s->StopAllAudioSources();
        return;
    }
    const float dt = engine::Time::deltaTime();
    EngineStep(dt);
    DragStep();
    WindStep();
    SkidStep(dt);
    // Saved after the steps, because EngineStep compares this frame's gear with the last one to
    // detect a shift.
    m_lastGear = m_gear;
    m_lastThrottleInput = Finite(vc->throttleInput);
}

// Finds the gear and engine rpm that match a wheel speed. Take idle 1000, shift up at 5000, shift
// down at 3000 and 5 gears. An engine-side speed w of 3000 is below 4000, so it is first gear at
// 4000 rpm. At w = 7000, d is 3000 and the span 2000, so one full step has passed: third gear at
// 3000 + 1000 = 4000 rpm.
VehicleAudio::GearRpm VehicleAudio::SimulatedGear(const Engine& e, float wheelsRpm) {
    const float w = wheelsRpm * e.wheelsToEngineRatio;
    if (std::fabs(wheelsRpm) < 1) return {0, std::fabs(w) + e.idleRpm};
    if (w < 0) return {-1, std::fabs(w) + e.idleRpm};
    const float firstGearTop = e.gearUpRpm - e.idleRpm;
    if (w < firstGearTop) return {1, w + e.idleRpm};
    const float d = w - firstGearTop;
    const float span = e.gearUpRpm - e.gearDownRpm;
    // Without a span between the shift points every gear is passed at once: top gear.
    const float steps = span > 0 ? std::floor(d / span) : static_cast<float>(e.gears);
    // Top gear has no shift above it, so its rpm goes on rising. With the same numbers, w = 13000
    // gives d = 9000 and 3000 + 9000 - 6000 = 6000 rpm. Comparing as float also keeps a huge step
    // count away from the int conversion below.
    if (steps + 2 > static_cast<float>(e.gears)) {
        float upper = span > 0 ? span * static_cast<float>(e.gears - 2) : 0.0f;
        return {e.gears, e.gearDownRpm + d - upper};
    }
    return {static_cast<int>(steps) + 2, e.gearDownRpm + std::clamp(d - span * steps, 0.0f, span)};
}

void VehicleAudio::EngineStep(float dt) {
    VehicleController* vc = m_vehicle.get();
    float sum = 0;
    int drive = 0;
    for (const WheelData& wd : vc->wheelData())
        if (wd.wheel.drive) {
            sum += Finite(wd.angularVelocity);
            ++drive;
        }
    // Without a driven wheel there is no average to take, and the division below would be by zero.
    if (drive == 0) {
        if (AudioSource* s = engine.audioSource.get()) s->Stop();
        return;
    }
    // Average wheel speed from radians per second to rpm: to degrees per second, then divided by
    // 6. 100 rad/s gives about 955 rpm.
    const float target = sum / static_cast<float>(drive) * (180.0f / engine::Mathf::PI) / 6.0f;
    // The rate limit keeps a sudden wheel spin or lock from making the engine note jump.
    m_wheelsRpm = engine::Mathf::MoveTowards(m_wheelsRpm, target, wheelsRpmChangeRateLimit * dt);

    const GearRpm g = SimulatedGear(engine, m_wheelsRpm);
    m_gear = g.gear;
    // The inner max keeps the upper bound at 10 or more, since std::clamp needs its bounds in
    // order.
    const float targetRpm = std::clamp(g.rpm, 10.0f, std::max(10.0f, engine.maxRpm));
    if (m_gear != m_lastGear) m_engineRpmDamp = m_gear > m_lastGear ? engine.gearUpRpmRate : engine.gearDownRpmRate;
    // The share of the gap closed this frame: a rate of 5 at 0.02 s closes a tenth. Capped at 1,
    // so a long frame lands on the target and does not overshoot it.
    const float ease = Clamp01(m_engineRpmDamp * dt);
    const float throttle = Finite(vc->throttleInput);
    m_engineRpm += (targetRpm - m_engineRpm) * ease;
    m_engineThrottleRpm += (throttle * engine.throttleRpmBoost - m_engineThrottleRpm) * ease;

    if (AudioSource* s = engine.audioSource.get()) {
        // The throttle part is added for the sound only and leaves m_engineRpm as it is. With idle
        // 1000 and maximum 6000, 3000 rpm plus a boost of 500 gives 0.5.
        const float ratio = RangeRatio(m_engineRpm + m_engineThrottleRpm, engine.idleRpm, engine.maxRpm);
        ProcessContinuousAudioPitch(s, ratio, engine.idlePitch, engine.maxPitch);
        const float volume = engine.idleVolume + ratio * (engine.maxVolume - engine.idleVolume) +
                             std::fabs(throttle) * engine.throttleVolumeBoost;
        ProcessVolume(s, volume, engine.volumeChangeRateUp, engine.volumeChangeRateDown, dt);
    }
    // Called after the rpm and gear are settled, so whatever these read from this component
    // belongs to the current frame.
    if (EngineSoundBridge* b = soundBridge.get()) b->_OnUpdate();
    if (LayeredSoundBase* s = layeredEngineSound_Mobile.get()) s->_OnUpdate();
}

void VehicleAudio::SkidStep(float dt) {
    const float brake = Finite(m_vehicle->brakeInput);
    // The skid sound follows the brake input and not the tire slip, eased so that it swells and
    // fades.
    m_skidRatio += (brake - m_skidRatio) * Clamp01(skidRatioChangeRate * dt);
    ProcessContinuousAudio(wheels.skidAudioSource.get(), m_skidRatio, wheels.skidMinPitch, wheels.skidMaxPitch, 0,
                           wheels.skidMaxVolume);
}

void VehicleAudio::WindStep() {
    engine::Rigidbody* body = m_vehicle->cachedRigidbody();
    const float speed = body ? engine::Vec::Magnitude(body->velocity()) : 0.0f;
    ProcessContinuousAudio(wind.windAudioSource.get(), RangeRatio(speed, wind.minSpeed, wind.maxSpeed), wind.minPitch,
                           wind.maxPitch, 0, wind.maxVolume);
}

void VehicleAudio::DragStep() {
    VehicleController* vc = m_vehicle.get();
    const float s = Finite(engine::Vec::Magnitude(vc->localDragVelocity()));
    const bool hard = vc->isHardDrag();
    // One of the two loops gets the drag speed and the other gets 0, which is below a positive
    // cutout and stops it, so a change of surface swaps them.
    ProcessSpeedBasedAudio(drags.hardDragAudioSource.get(), hard ? s : 0, dragCutoutSpeed, drags.minSpeed,
                           drags.maxSpeed, 0, drags.minPitch, drags.maxPitch, drags.minVolume, drags.maxVolume);
    ProcessSpeedBasedAudio(drags.softDragAudioSource.get(), hard ? 0 : s, dragCutoutSpeed, drags.minSpeed,
                           drags.maxSpeed, 0, drags.minPitch, drags.maxPitch, drags.minVolume, drags.maxVolume);

    engine::Random& rng = engine::Random::Global();
    const float now = engine::Time::time();
    // The random draw is made once per frame while a hard drag is fast enough, so the chance is
    // per frame; the minimum interval then keeps scratches apart.
    if (drags.scratchAudioClip && s > drags.scratchMinSpeed && hard && rng.value() < drags.scratchRandomThreshold &&
        now - m_lastScratchTime > drags.scratchMinInterval) {
        float volume = rng.Range(drags.scratchMinVolume, drags.scratchMaxVolume);
        float pitch = rng.Range(drags.scratchMinPitch, drags.scratchMaxPitch);
        PlayOneTime(drags.scratchAudioClip, transform()->TransformPoint(vc->localDragPosition()), volume, pitch);
        m_lastScratchTime = now;
    }
}

// ---- the physics step -------------------------------------------------------------------------------

void VehicleAudio::FixedUpdate() {
    VehicleController* vc = m_vehicle.get();
    if (!vc) return;
    // Keeps one record per wheel. A change in the wheel count starts all records afresh.
    if (vc->wheelData().size() != m_audioData.size()) m_audioData.assign(vc->wheelData().size(), WheelAudioData{});
    if (!vc->paused()) WheelBumpStep();
}

void VehicleAudio::WheelBumpStep() {
    if (!wheels.bumpAudioClip) return;
    const std::vector<WheelData>& data = m_vehicle->wheelData();
    const float now = engine::Time::fixedTime();
    for (size_t i = 0; i < data.size() && i < m_audioData.size(); ++i) {
        WheelAudioData& a = m_audioData[i];
        const float downforce = Finite(data[i].downforce);
        // Only a rise in load counts as a bump. The last load is stored on every step, so the
        // difference always covers one physics step.
        const float delta = downforce - a.lastDownforce;
        a.lastDownforce = downforce;
        if (delta > wheels.bumpMinForceDelta && now - a.lastWheelBumpTime > 0.03f) {
            // With limits of 500 and 2500, a rise of 1500 gives 0.5, halfway between the two bump
            // volumes.
            float r = RangeRatio(delta, wheels.bumpMinForceDelta, wheels.bumpMaxForceDelta);
            engine::Transform* t = data[i].transform.get();
            Vector3 at = t ? t->position() : transform()->position();
            PlayOneTime(wheels.bumpAudioClip, at, wheels.bumpMinVolume + r * (wheels.bumpMaxVolume - wheels.bumpMinVolume),
                        1);
            a.lastWheelBumpTime = now;
        }
    }
}

void VehicleAudio::DoImpactAudio() {
    VehicleController* vc = m_vehicle.get();
    if (!vc || (!impacts.hardImpactAudioClip && !impacts.softImpactAudioClip)) return;
    const float v = engine::Vec::Magnitude(vc->localImpactVelocity());
    // Written as a negation so that a NaN speed is rejected too.
    if (!(v > impacts.minSpeed)) return;
    const float r = RangeRatio(v, impacts.minSpeed, impacts.maxSpeed);
    // A soft impact without a soft clip uses the hard one. A hard impact never uses the soft clip,
    // so with no hard clip it stays silent.
    const engine::AudioClipPtr& clip =
        impacts.softImpactAudioClip && !vc->isHardImpact() ? impacts.softImpactAudioClip : impacts.hardImpactAudioClip;
    if (!clip) return;
    engine::Random& rng = engine::Random::Global();
    // The random part may push the result under PlayOneTime's lower limit, in which case nothing
    // plays.
    float volume = impacts.minVolume + r * (impacts.maxVolume - impacts.minVolume) +
                   rng.Range(-impacts.randomVolume, impacts.randomVolume);
    float pitch = impacts.minPitch + r * (impacts.maxPitch - impacts.minPitch) +
                  rng.Range(-impacts.randomPitch, impacts.randomPitch);
    PlayOneTime(clip, transform()->TransformPoint(vc->localImpactPosition()), volume, pitch);
}

// ---- shared rules ---------------------------------------------------------------------------------------

void VehicleAudio::ProcessContinuousAudio(AudioSource* s, float ratio, float minPitch, float maxPitch, float minVolume,
                                          float maxVolume) const {
    if (!s) return;
    const float r = Clamp01(Finite(ratio));
    s->SetPitch(engine::Mathf::Lerp(minPitch, maxPitch, r));
    s->SetVolume(engine::Mathf::Lerp(minVolume, maxVolume, r) * systemSoundVolume());
    // The loop is kept running even at ratio 0, where it plays at its minimum volume; stopping it
    // is left to StopAllAudioSources.
    if (!s->isPlaying() && s->isActiveAndEnabled()) s->Play();
    s->SetLoop(true);
}

// Leaves the volume alone, because the engine loop's volume is eased separately by ProcessVolume.
void VehicleAudio::ProcessContinuousAudioPitch(AudioSource* s, float ratio, float minPitch, float maxPitch) const {
    if (!s) return;
    s->SetPitch(engine::Mathf::Lerp(minPitch, maxPitch, Clamp01(Finite(ratio))));
    if (!s->isPlaying() && s->isActiveAndEnabled()) s->Play();
    s->SetLoop(true);
}

void VehicleAudio::ProcessVolume(AudioSource* s, float target, float rateUp, float rateDown, float dt) {
    if (!s) return;
    // Eased on the raw value; the volume factor is applied on output only, so it is not
    // applied again to last frame's result.
    const float rate = engineVolume_ < target ? rateUp : rateDown;
    // From 0.2 towards 0.6 at a rate of 5 and 0.02 s, this gives 0.24. The eased value is a single
    // member, so this method can serve just one source.
    engineVolume_ += (target - engineVolume_) * Clamp01(dt * rate);
    s->SetVolume(engineVolume_ * systemSoundVolume());
}

void VehicleAudio::ProcessSpeedBasedAudio(AudioSource* s, float value, float cutout, float minSpeed, float maxSpeed,
                                          float cutoutPitch, float minPitch, float maxPitch, float minVolume,
                                          float maxVolume) const {
    if (!s) return;
    if (value < cutout) {
        if (s->isPlaying()) s->Stop();
        return;
    }
    float pitch, volume;
    // Between the cutout and minSpeed the loop fades in from nothing. With a cutout of 2 and a
    // minSpeed of 4, a value of 3 gives half of minVolume. At minSpeed both branches give minPitch
    // and minVolume, so there is no jump.
    if (value < minSpeed) {
        const float r = RangeRatio(value, cutout, minSpeed);
        pitch = cutoutPitch + r * (minPitch - cutoutPitch);
        volume = r * minVolume;
    } else {
        const float r = RangeRatio(value, minSpeed, maxSpeed);
        pitch = minPitch + r * (maxPitch - minPitch);
        volume = minVolume + r * (maxVolume - minVolume);
    }
    s->SetPitch(pitch);
    s->SetVolume(volume * systemSoundVolume());
    if (!s->isPlaying() && s->isActiveAndEnabled()) s->Play();
    s->SetLoop(true);
}

// ---- one-shots ---------------------------------------------------------------------------------------------

void VehicleAudio::PlayOneTime(const engine::AudioClipPtr& clip, Vector3 position, float volume, float pitch) {
    // The negated tests also reject NaN, and the pitch limit keeps the division at the end well
    // defined.
    if (!clip || !(volume >= 0.01f) || !(pitch >= 0.01f)) return;
    engine::GameObject* go = nullptr;
    if (AudioSource* tpl = audioClipTemplate.get()) {
        // The copy keeps the template's source settings and is placed beside it in the scene,
        // while a player built from nothing hangs under the car.
        go = engine::Instantiate(tpl->gameObject(), tpl->transform()->parent());
        go->transform()->SetPositionAndRotation(position, engine::Quat::Euler(0, 0, 0));
    } else {
        go = engine::GameObject::Create("One shot audio", transform());
        go->transform()->SetPosition(position);
    }
    AudioSource* s = go->GetComponent<AudioSource>();
    if (!s) {
        s = go->AddComponent<AudioSource>();
        // Only a source added here is made fully 3D; one from the template keeps its own blend.
        s->SetSpatialBlend(1);
    }
    if (s->isActiveAndEnabled()) {
        s->SetClip(clip);
        s->SetVolume(volume * systemSoundVolume());
        s->SetPitch(pitch);
        s->SetDopplerLevel(0);
        s->Play();
    }
    // Pitch changes the playing time: a 1 s clip at pitch 0.5 needs 2 s. This also removes a
    // player whose source was inactive and never started.
    engine::Destroy(go, clip->length() / pitch);
}

} // namespace KRT
