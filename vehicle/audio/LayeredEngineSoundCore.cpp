/*
 * Holds the shared life of a layer, from creation through feeding to destruction, driven by the
 * volume a curve gives. UpdateBand, UpdateLimiter and UpdateReverse decide whether their source
 * should exist and pass through FeedOrCreate; DropLayer is the way out. Operations on the whole
 * set walk the list from Layers(), whose slots point at the Ref members, so dropping through a
 * slot also empties the member. _OnStart needs the rpm limit to be set already, because it takes
 * the first ratio from it.
 */
#include "vehicle/audio/LayeredEngineSoundCore.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "foundation/app/Helpers.h"
#include "vehicle/audio/SoundManager.h"

using engine::AudioClipPtr;
using engine::AudioSource;
using engine::Ref;

float LayeredEngineSoundCore::masterVolume() const { return SoundManager::volume * scaleVolume; }

const LayeredSoundConfig& LayeredEngineSoundCore::Config() const {
    // One shared empty config, so that callers can read curves and clips by reference without a
    // null check.
    static const LayeredSoundConfig silent;
    return soundsConfig ? *soundsConfig : silent;
}

bool LayeredEngineSoundCore::SlotLive(const LayerSlot& slot) const {
    // Checked first, so a true result lets callers dereference the source.
    if (!*slot.source) return false;
    if (slot.kind == LayerKind::Limiter) return useRPMLimit;
    if (slot.kind == LayerKind::Reverse) return enableReverseGear;
    return true;
}

void LayeredEngineSoundCore::StopAllAudioSources() {
    LayerList layers = Layers();
    for (int i = 0; i < layers.count; ++i)
        if (SlotLive(layers.slots[i])) (*layers.slots[i].source)->Stop();
}

void LayeredEngineSoundCore::OnExterior(bool isOnExterior) {
    if (!soundsConfig) return;
    const CarSoundDataAssets& set = isOnExterior ? soundsConfig->exterior : soundsConfig->interior;
    LayerList layers = Layers();
    for (int i = 0; i < layers.count; ++i)
        if (SlotLive(layers.slots[i])) (*layers.slots[i].source)->SetClip(set.*(layers.slots[i].clip));
}

void LayeredEngineSoundCore::OnDisable() { DropAllLayers(); }

AudioSource* LayeredEngineSoundCore::CreateLayer(const AudioClipPtr& clip, float volume, float pitch, int priority) {
    AudioSource* s = gameObject()->AddComponent<AudioSource>();
    // Keeps the source quiet until Play below, when clip, volume and pitch are set.
    s->playOnAwake = false;
    s->SetSpatialBlend(spatialBlend);
    s->SetRolloffMode(audioRolloffMode);
    s->SetDopplerLevel(dopplerLevel);
    s->SetMinDistance(minDistance);
    s->SetMaxDistance(maxDistance);
    s->SetLoop(true);
    s->SetPriority(priority);
    if (audioMixer) s->SetOutputAudioMixerGroup(audioMixer);
    s->SetClip(clip);
    s->SetVolume(volume);
    s->SetPitch(pitch);
    s->Play();
    return s;
}

void LayeredEngineSoundCore::DropLayer(Ref<AudioSource>& source) {
    if (AudioSource* s = source.get()) {
        // Silent at once: the component itself goes at the end of the frame.
        s->Stop();
        engine::Destroy(s);
    }
    // Emptied now although the component lives until the end of the frame; otherwise the KeepAlive
    // of this same update would find it stopped and play it again.
    source = nullptr;
}

void LayeredEngineSoundCore::DropAllLayers() {
    LayerList layers = Layers();
    for (int i = 0; i < layers.count; ++i) DropLayer(*layers.slots[i].source);
}

void LayeredEngineSoundCore::UpdateBand(Ref<AudioSource>& source, const AudioClipPtr& clip, bool needsClip,
                                        float audible, float volume, float pitch, int priority) {
    // A layer that would be dropped again in this same update is not made at all (an
    // off-throttle layer under a pressed pedal), which saves a source per frame.
    const bool droppedAtOnce = destroyAudioSources && volume < optimisationLevel;
    // With a threshold of 0.01, an audible 0.8 at volume 0 makes no source, while 0.8 at volume
    // 0.2 does. Without destroyAudioSources the audible volume alone decides, so a silent source
    // can be made and kept.
    if (source || (audible > optimisationLevel && !droppedAtOnce))
        FeedOrCreate(source, clip, needsClip, volume, pitch, priority);
    if (destroyAudioSources && source && source->volume() < optimisationLevel) DropLayer(source);
}

void LayeredEngineSoundCore::FeedOrCreate(Ref<AudioSource>& source, const AudioClipPtr& clip, bool needsClip,
                                          float volume, float pitch, int priority) {
    if (AudioSource* s = source.get()) {
        s->SetVolume(volume);
        s->SetPitch(pitch);
    } else if (clip || !needsClip) {
        source = CreateLayer(clip, volume, pitch, priority);
    }
}

void LayeredEngineSoundCore::UpdateLimiter(float r, bool needsClip) {
    // Switches the limiter off lastingly, not just for this update: a config assigned later needs
    // useRPMLimit set again.
    if (!soundsConfig) useRPMLimit = false;
    if (!useRPMLimit) {
        DropLayer(maxRPM);
        return;
    }
    const LayeredSoundConfig& c = Config();
    const float raw = c.maxRPMVolCurve.Evaluate(r);
    const float volume = raw * masterVolume();
    // The limiter bends with the high band, whose pitch curve it borrows.
    const float pitch = c.highPitchCurve.Evaluate(r) * pitchMultiplier;
    if (volume > optimisationLevel) {
        FeedOrCreate(maxRPM, c.exterior.maxRPMClip, needsClip, volume, pitch, kDefaultPriority);
    } else if (AudioSource* s = maxRPM.get()) {
        if (s->volume() > raw) s->SetVolume(raw);
        if (destroyAudioSources) DropLayer(maxRPM);
    }
}

void LayeredEngineSoundCore::UpdateReverse(float r, bool needsClip) {
    if (enableReverseGear && !soundsConfig) {
        enableReverseGear = false;
        // Cleared here because EngineSoundBridge writes isReversing only while enableReverseGear
        // is on.
        isReversing = false;
    }
    if (!enableReverseGear) {
        isReversing = false;
        DropLayer(reversing);
        return;
    }
    if (!isReversing) {
        DropLayer(reversing);
        return;
    }
    const LayeredSoundConfig& c = Config();
    const float m = masterVolume();
    // Whether it sounds is asked of the rpm ratio; how it sounds follows the speed.
    if (c.reversingVolCurve.Evaluate(r) * m > optimisationLevel) {
        // At 3500 of 7000 rpm and -5 of 50 m/s, the check above reads the curve at 0.5, the volume
        // and pitch at 0.1. A source can thus stay alive while its own volume is near zero.
        const float s = SpeedRatio();
        const float volume = c.reversingVolCurve.Evaluate(s) * m;
        FeedOrCreate(reversing, c.exterior.reversingClip, needsClip, volume, c.reversingPitchCurve.Evaluate(s),
                     kDefaultPriority);
    } else if (destroyAudioSources) {
        DropLayer(reversing);
    }
}

void LayeredEngineSoundCore::KeepAlive() {
    LayerList layers = Layers();
    for (int i = 0; i < layers.count; ++i) {
        const LayerSlot& slot = layers.slots[i];
        if (!SlotLive(slot)) continue;
        AudioSource* s = slot.source->get();
        // A disabled source is left alone until it is enabled again.
        if (!s->isPlaying() && s->isActiveAndEnabled()) s->Play();
    }
}

void LayeredEngineSoundCore::_OnStart(float _scaleVolume) {
    scaleVolume = _scaleVolume;
    spatialBlend = 1;
    // A camera assigned beforehand is kept.
    if (!mainCamera) mainCamera = Helpers::Camera();
    clipsValue = RpmRatio();
    float distance = 0;
    // Without a camera isCameraNear keeps its earlier value.
    if (CameraDistance(distance)) isCameraNear = distance <= maxDistance;
}

bool LayeredEngineSoundCore::CameraDistance(float& distance) const {
    engine::Camera* cam = mainCamera.get();
    if (!cam) return false;
    distance = engine::Vec::Distance(cam->transform()->position(), transform()->position());
    return true;
}
