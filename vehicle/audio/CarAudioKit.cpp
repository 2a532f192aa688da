#include "vehicle/audio/CarAudioKit.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "vehicle/audio/EngineSoundBridge.h"
#include "vehicle/audio/LayeredEngineSound.h"
#include "vehicle/audio/LayeredEngineSound_mobile.h"
#include "vehicle/audio/VehicleAudio.h"

#include <string>

namespace KRT {
namespace {

constexpr float kHearingDistance = 50;  // m, as far as the engine layers carry
// m: full loudness this close (the engine layers fade linearly over kHearingDistance).
// From the chase camera, about 11 m behind, a full skid is then heard at half the
// engine's level and the wind at top speed at a sixth.
constexpr float kBodyNear = 7, kWindNear = 3;
// rpm/s the averaged drive-wheel rpm may change by. The race cars speed up by up to about
// 6 m/s² and brake harder than that: on 0.35 m wheels that is a few hundred rpm per
// second, so the engine follows a hard launch or a stop instead of trailing it by seconds.
constexpr float kWheelsRpmRate = 400;
// Engine rpm per wheel rpm, for the race cars' 0.33 m wheels: flat out at its top speed a
// car sings at nine tenths of its maximum rpm on the high layer, and only a nitro boost
// past the top speed pushes it onto the rev limiter.
constexpr float kWheelsToEngine = 12.8f;

engine::AudioSource* PositionalSource(engine::GameObject* go, float minDistance) {
    auto* s = go->AddComponent<engine::AudioSource>();
    s->playOnAwake = false;
    s->SetSpatialBlend(1);
    s->SetMinDistance(minDistance);
    s->SetMaxDistance(kHearingDistance);
    return s;
}

engine::AudioSource* LoopSource(engine::GameObject* car, const char* name, const char* clip,
                                float minDistance = kBodyNear) {
    engine::AudioSource* s = PositionalSource(engine::GameObject::Create(name, car->transform()), minDistance);
    s->SetLoop(true);
    s->SetClip(engine::AudioClip::Load(std::string("Sounds/") + clip));
    return s;
}

engine::AudioClipPtr Clip(const char* name) { return engine::AudioClip::Load(std::string("Sounds/") + name); }

struct CarVoice {
    std::string_view car;
    CarAudioKit::Voice voice;
};
constexpr CarVoice kVoices[] = {
    {"Sparrow", {"i4"}},
    {"Marlin", {"i4"}},
    {"Cinder", {"i4"}},
    {"Nomad", {"v6"}},
    {"Aurora", {"v6"}},
    {"Bolt", {"v6"}},
    {"Zephyr", {"v6"}},
    {"Tempest", {"v6", true}},
    {"Halcyon", {"v6", true}},
    {"Vortex", {"v8", true}},
    {"Onyx", {"v8", true}},
    {"Phantom", {"v8", true, true, engine::AudioReverbPreset::City}},
};

// "Car_<name>_Race" and "Car_<name>_AI" name the car <name>; anything else is a car name.
std::string_view CarName(std::string_view name) {
    constexpr std::string_view prefix = "Car_";
    if (!name.starts_with(prefix)) return name;
    for (std::string_view suffix : {std::string_view("_Race"), std::string_view("_AI")})
        if (name.size() > prefix.size() + suffix.size() && name.ends_with(suffix))
            return name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    return name;
}

} // namespace

CarAudioKit::Voice CarAudioKit::VoiceFor(std::string_view carOrTemplateName) {
    const std::string_view car = CarName(carOrTemplateName);
    for (const CarVoice& v : kVoices)
        if (v.car == car) return v.voice;
    return Voice{};
}

CarAudioKit CarAudioKit::Build(engine::GameObject* car, std::string_view profile, bool fullSynth) {
    Voice voice;
    voice.profile = profile;
    voice.fullSynth = fullSynth;
    return Build(car, voice);
}

CarAudioKit CarAudioKit::Build(engine::GameObject* car, const Voice& voice) {
    CarAudioKit kit;
    LayeredSoundBase* synth = nullptr;
    if (voice.fullSynth) {
        auto* full = car->AddComponent<LayeredEngineSound>();
        full->engineShakeSetting =
            voice.shake ? LayeredEngineSound::EngineShake::Random : LayeredEngineSound::EngineShake::Off;
        full->reverbZoneSetting = voice.reverb;
        synth = full;
    } else {
        synth = car->AddComponent<LayeredEngineSound_mobile>();
    }
    synth->soundsConfig = LayeredSoundConfig::ForProfile(voice.profile);
    // Every car can back up, so each carries the reverse whine.
    synth->enableReverseGear = true;
    kit.synth = synth;

    kit.bridge = car->AddComponent<EngineSoundBridge>();
    kit.bridge->noneClip = Clip("silence");

    VehicleAudio* a = car->AddComponent<VehicleAudio>();
    a->wheelsRpmChangeRateLimit = kWheelsRpmRate;
    a->engine.wheelsToEngineRatio = kWheelsToEngine;
    a->engine.audioSource = LoopSource(car, "EngineAudio", "silence");
    a->wheels.skidAudioSource = LoopSource(car, "SkidAudio", "car_skid");
    a->wind.windAudioSource = LoopSource(car, "WindAudio", "car_wind", kWindNear);
    a->drags.hardDragAudioSource = LoopSource(car, "HardDragAudio", "car_drag_hard");
    a->drags.softDragAudioSource = LoopSource(car, "SoftDragAudio", "car_drag_soft");
    // The one-shots (scratches, bumps, impacts) are copies of this silent player.
    a->audioClipTemplate = PositionalSource(engine::GameObject::Create("One shot audio", car->transform()), kBodyNear);
    a->drags.scratchAudioClip = Clip("car_scratch");
    a->wheels.bumpAudioClip = Clip("car_bump");
    a->impacts.hardImpactAudioClip = Clip("car_impact_hard");
    a->impacts.softImpactAudioClip = Clip("car_impact_soft");
    a->layeredEngineSound_Mobile = synth;
    a->soundBridge = kit.bridge;
    kit.audio = a;
    return kit;
}

} // namespace KRT
