#pragma once
// The background music: one looping source on an object that survives every scene swap.
// It keeps the music volume (preference "MusicManager", 0..0.75) and a per-scene factor
// `currentScale` that the app flow glides with ScaleVolume (1 in the garage, 0.1 in
// races). Fades, stops and pitch glides run in unscaled time, so they go on while the
// game is paused; ScaleVolume runs in game time. Every operation first kills the
// source's running tweens, so the newest one wins. Without a manager or a source every
// operation does nothing (ScaleVolume still stores the factor).
// The newest manager is `instance`. Main thread only.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <functional>
#include <string>

namespace engine {
class Slider;
class Toggle;
} // namespace engine

class MusicManager : public engine::Component {
public:
    static constexpr const char* kPrefKey = "MusicManager";
    static constexpr float kSwitchFadeTime = 0.55f;  // s, the old clip's fade-out on a switch

    // ---- process-wide state ----------------------------------------------------------------
    static inline float volume = 0.75f;
    static inline float currentScale = 1;
    static inline engine::AudioClipPtr currrentClip;
    static inline engine::Event<float> OnVolumeChanged;
    static MusicManager* instance() { return instance_.get(); }

    // ---- scene data -------------------------------------------------------------------------
    engine::Ref<engine::AudioSource> audioSource;
    engine::AudioClipPtr defaultClip;
    engine::Ref<engine::Slider> volumeSlider;
    engine::Ref<engine::Toggle> musicToogle;
    float maxVolume = 0.75f;

    // ---- operations ---------------------------------------------------------------------------
    static float Volume() { return volume; }
    // Stores and saves the volume and raises OnVolumeChanged, when it changes.
    static void Volume(float value);
    static bool IsPlaying();
    static engine::Transform* Transform();

    static void Init(const engine::AudioClipPtr& clip, float fadeTime, bool loop);
    static void Play(const std::string& fileName, float fadeTime, bool loop);
    static void Play(float time, float fadeTime, bool loop);
    static void FadeIn(float fadeTime, std::function<void()> onDone = nullptr);
    static void FadeOut(float fadeTime, std::function<void()> onDone = nullptr);
    static void Stop(float fadeTime, bool pitch, std::function<void()> onDone = nullptr);
    static void Pause();
    static void UnPause(float fadeTime);
    static void SetPitch(float pitch, float fadeTime);
    static void ScaleVolume(float value, float duration);
    // The slider's listener: `value` is 0..1 of maxVolume.
    void SetVolume(float value);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static engine::AudioSource* Source();
    // Puts the music at its volume and scale at once (a running fade or glide is dropped).
    void ApplyVolumeNow();

    bool paused_ = false;  // paused by Pause or the slider, so the slider resumes in place
    static inline engine::Ref<MusicManager> instance_;
};
