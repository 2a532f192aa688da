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

engine::AudioSource* LoopSource(engine::GameObject* car, const char* name, const char* clip) {
    engine::GameObject* go = engine::GameObject::Create(name, car->transform());
    auto* s = go->AddComponent<engine::AudioSource>();
    s->playOnAwake = false;
    s->SetLoop(true);
    s->SetSpatialBlend(1);
    s->SetMaxDistance(kHearingDistance);
    s->SetClip(engine::AudioClip::Load(std::string("Sounds/") + clip));
    return s;
}

engine::AudioClipPtr Clip(const char* name) { return engine::AudioClip::Load(std::string("Sounds/") + name); }

} // namespace

CarAudioKit CarAudioKit::Build(engine::GameObject* car, std::string_view profile, bool fullSynth) {
    CarAudioKit kit;
    LayeredSoundBase* synth = fullSynth ? static_cast<LayeredSoundBase*>(car->AddComponent<LayeredEngineSound>())
                                        : car->AddComponent<LayeredEngineSound_mobile>();
    synth->soundsConfig = LayeredSoundConfig::ForProfile(profile);
    kit.synth = synth;

    kit.bridge = car->AddComponent<EngineSoundBridge>();
    kit.bridge->noneClip = Clip("silence");

    VehicleAudio* a = car->AddComponent<VehicleAudio>();
    a->engine.audioSource = LoopSource(car, "EngineAudio", "silence");
    a->wheels.skidAudioSource = LoopSource(car, "SkidAudio", "car_skid");
    a->wind.windAudioSource = LoopSource(car, "WindAudio", "car_wind");
    a->drags.hardDragAudioSource = LoopSource(car, "HardDragAudio", "car_drag_hard");
    a->drags.softDragAudioSource = LoopSource(car, "SoftDragAudio", "car_drag_soft");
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
