#pragma once
// What both engine-sound implementations share: their source settings and the life of a
// layer. A layer's audio source exists only while the layer is audible (its curve volume
// x masterVolume above optimisationLevel) and the main camera is within maxDistance of
// the car: sources are added to the car's object when a layer becomes audible, fed their
// volume and pitch every update, and destroyed when they fall silent (destroyAudioSources)
// or the camera goes far. The camera distance is checked in the physics step. The rev
// limiter and the reverse layer live by their own switches (useRPMLimit,
// enableReverseGear). Sources take the exterior clips when made; OnExterior swaps the
// clips of the sources that exist. Main thread only.
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Attenuation.h"
#include "engine/core/Ref.h"
#include "vehicle/audio/LayeredSoundBase.h"

#include <array>

namespace engine {
class Camera;
}

class LayeredEngineSoundCore : public LayeredSoundBase {
public:
    static constexpr int kIdlePriority = 175, kLowPriority = 180, kMedPriority = 185, kHighPriority = 190;
    static constexpr int kDefaultPriority = 128;  // the limiter and the reverse layer
    static constexpr float kLimiterLoud = 0.95f;   // a limiter this loud ...
    static constexpr float kHighUnderLimiter = 3.3f;  // ... divides the high layer by this

    float scaleVolume = 1;  // the car's factor: 1 the player, 0.6 the rival
    engine::AudioMixerGroupPtr audioMixer;
    bool destroyAudioSources = true;
    float dopplerLevel = 1;
    float spatialBlend = 1;
    float pitchMultiplier = 1;
    float optimisationLevel = 0.01f;  // the audibility threshold
    engine::AudioRolloffMode audioRolloffMode = engine::AudioRolloffMode::Custom;
    float minDistance = 1;   // m
    float maxDistance = 50;  // m
    bool useRPMLimit = true;

    engine::Ref<engine::AudioSource> engineIdle, lowOn, medOn, highOn, maxRPM, reversing;
    float clipsValue = 0;  // the rpm ratio in use
    engine::Ref<engine::Camera> mainCamera;
    bool isCameraNear = false;
    bool alreadyDestroyed = false;

    // SoundManager::volume x scaleVolume.
    float masterVolume() const;

    // The car's factor, the fully positional setting, the camera and its distance.
    void _OnStart(float _scaleVolume) override;
    void StopAllAudioSources() override;
    void OnExterior(bool isOnExterior) override;
    void OnDisable() override;

protected:
    enum class LayerKind { Band, Limiter, Reverse };
    struct LayerSlot {
        engine::Ref<engine::AudioSource>* source = nullptr;
        engine::AudioClipPtr CarSoundDataAssets::*clip = nullptr;
        LayerKind kind = LayerKind::Band;
    };
    struct LayerList {
        std::array<LayerSlot, 9> slots;
        int count = 0;
        void Add(engine::Ref<engine::AudioSource>& s, engine::AudioClipPtr CarSoundDataAssets::*clip,
                 LayerKind kind = LayerKind::Band) {
            slots[static_cast<size_t>(count++)] = {&s, clip, kind};
        }
    };
    // Every layer of the implementation.
    virtual LayerList Layers() = 0;

    // The curves in use: the config's, or flat zero curves without one.
    const LayeredSoundConfig& Config() const;

    // One band layer: made when `audible` (the curve volume x masterVolume) is above the
    // threshold (and, with needsClip, when it has a clip), fed `volume` and `pitch`, and
    // destroyed below the threshold with destroyAudioSources.
    void UpdateBand(engine::Ref<engine::AudioSource>& source, const engine::AudioClipPtr& clip, bool needsClip,
                    float audible, float volume, float pitch, int priority);
    // Feeds an existing layer, or makes it (when it has a clip, or needs none).
    void FeedOrCreate(engine::Ref<engine::AudioSource>& source, const engine::AudioClipPtr& clip, bool needsClip,
                      float volume, float pitch, int priority);
    // The rev limiter and the reverse layer at rpm ratio r.
    void UpdateLimiter(float r, bool needsClip);
    void UpdateReverse(float r, bool needsClip);
    // Restarts every existing layer that stopped (the limiter and the reverse layer only
    // while they are switched on).
    void KeepAlive();

    engine::AudioSource* CreateLayer(const engine::AudioClipPtr& clip, float volume, float pitch, int priority);
    static void DropLayer(engine::Ref<engine::AudioSource>& source);
    void DropAllLayers();

    // The distance from the main camera to the car; false without a camera.
    bool CameraDistance(float& distance) const;
    // Whether a slot takes part in stops, swaps and the keep-alive.
    bool SlotLive(const LayerSlot& slot) const;
};
