#pragma once
// The game's sound-effect service. It owns the effect volume (preference "SoundManager",
// 0..1) that every effect, toast, nitro and car sound multiplies by, and plays one-shot
// clips:
//  - PlayClip: a fire-and-forget player object per clip, destroyed after the clip's
//    length in scaled time (a muted volume still makes one, which plays silently);
//  - Play(name): a clip by name from the resource folder "Sounds", cached on first use,
//    played on the pool of reusable players (falling back to PlayClip when the pool is
//    empty or busy).
// The volume, the name cache and the pool are process-wide and outlive any one manager;
// the newest manager is `instance`. Pool entries whose objects are gone are skipped.
// Main thread only.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class Slider;
class Toggle;
} // namespace engine

class SoundManager : public engine::Component {
public:
    // One reusable or temporary player: a scene object carrying one audio source.
    class SoundObj {
    public:
        SoundObj(const std::string& name, engine::Transform* parent);
        engine::Ref<engine::GameObject> gameObject;
        engine::Ref<engine::AudioSource> aSource;
    };

    static constexpr const char* kPrefKey = "SoundManager";
    static constexpr const char* kDefaultSoundPath = "Sounds";

    // ---- process-wide state ----------------------------------------------------------------
    static inline float volume = 1;  // 0..1; read directly by the car sounds
    static inline std::map<std::string, engine::AudioClipPtr> allSounds;  // name cache, first clip of a name wins
    static inline std::vector<SoundObj> soundObjList;                     // the pool
    static inline engine::Event<float> OnVolumeChanged;                   // declared, never raised
    static SoundManager* instance() { return instance_.get(); }

    // ---- scene data -------------------------------------------------------------------------
    bool loadAllSoundsAtStart = false;
    std::string soundPath = kDefaultSoundPath;
    engine::Ref<engine::AudioSource> audioSource;  // the manager's own source (volume preview)
    engine::AudioClipPtr defaultClip;
    engine::Ref<engine::Slider> soundSlider;
    engine::Ref<engine::Toggle> soundToogle;
    float maxVolume = 1;
    int soundObjTempList = 10;  // players in the pool
    engine::Ref<engine::Transform> parrentTransform;

    // ---- the volume ---------------------------------------------------------------------------
    static float Volume() { return volume; }
    // Stores and saves the volume when it changes; the manager's default clip previews it.
    static void Volume(float value);
    // The slider's listener.
    void SetVolume(float value) { Volume(value); }

    // ---- playing --------------------------------------------------------------------------------
    static void PlayClip(const engine::AudioClipPtr& clip, bool setPos, engine::Vector3 pos, float _maxDistance,
                         float _minDistance, float spatialBlend);
    static void Play(const std::string& fileName);
    static void LoadAllSounds(const std::string& path);
    static void PlayTemp(const engine::AudioClipPtr& clip, bool setPos, engine::Vector3 pos);

    // For scene-bound UI events.
    void SetPlay(const std::string& fileName) { Play(fileName); }
    void SetPlay(const engine::AudioClipPtr& audioClip);
    void ToggleSound(bool isOn);
    void TestComboSound();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<SoundManager> instance_;
};
