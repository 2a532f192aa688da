/*
 * Plays one-shot effects at a shared volume, either on a pool of reusable players or on temporary
 * objects. Play looks a name up in the cache, loads it on a miss and passes the clip to PlayTemp,
 * which picks an idle pool player and falls back to PlayClip. Start fills the cache and the pool
 * when asked to, then restores the saved volume and connects a slider or a toggle. A player takes
 * the volume at the moment it starts, so a later change does not reach one-shots already sounding.
 */
#include "vehicle/audio/SoundManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "vehicle/audio/VolumePreference.h"

using engine::AudioClipPtr;
using engine::Log;
using engine::Vector3;

SoundManager::SoundObj::SoundObj(const std::string& name, engine::Transform* parent) {
    // With a null parent the player is not attached to a manager, which lets PlayClip work when
    // none exists.
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    gameObject = go;
    aSource = go->AddComponent<engine::AudioSource>();
}

void SoundManager::Volume(float value) {
    if (value == volume) return;
    volume = value;
    engine::PlayerPrefs::SetFloat(kPrefKey, volume);
    engine::PlayerPrefs::Save();
    SoundManager* m = instance();
    // The value is already stored and saved here; the rest is just the audible preview, which
    // needs a manager with a default clip.
    if (!m || !m->defaultClip) return;
    if (engine::AudioSource* s = m->audioSource.get()) {
        s->SetVolume(volume);
        if (!s->isPlaying()) s->Play();
    }
}

void SoundManager::Awake() {
    instance_ = this;
    parrentTransform = transform();
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
}

void SoundManager::OnDestroy() {
    // Clears the pointer only if it still names this manager, since a newer one may have replaced
    // it.
    if (instance_.get() == this) instance_ = nullptr;
}

void SoundManager::Start() {
    if (loadAllSoundsAtStart) {
        // The empty path makes LoadAllSounds use this manager's soundPath.
        LoadAllSounds("");
        for (int i = 0; i < soundObjTempList; ++i) soundObjList.emplace_back("SoundObj", parrentTransform.get());
    }
    Volume(LoadVolumePreference(kPrefKey, maxVolume));

    engine::Ref<SoundManager> self(this);
    if (engine::Slider* slider = soundSlider.get()) {
        // The maximum is set before the value so that the saved volume lies within the slider's
        // range, and both come before the listener is attached.
        slider->SetMaxValue(maxVolume);
        slider->SetValue(volume);
        slider->onValueChanged.AddListener([self](float v) {
            if (self) self->SetVolume(v);
        });
    } else if (engine::Toggle* toggle = soundToogle.get()) {
        toggle->SetIsOn(volume != 0);
        toggle->onValueChanged.AddListener([self](bool on) {
            if (self) Volume(on ? self->maxVolume : 0.0f);
        });
    } else {
        Log::Warning("[SoundManager] volumeSlider or soundToggle NOT FOUND!");
    }

    if (defaultClip) {
        if (engine::AudioSource* s = audioSource.get()) {
            s->SetClip(defaultClip);
            s->SetVolume(volume);
        }
    }
}

void SoundManager::LoadAllSounds(const std::string& path) {
    std::string folder = path;
    if (folder.empty()) folder = instance() ? instance()->soundPath : std::string(kDefaultSoundPath);
    std::vector<AudioClipPtr> clips = engine::AudioClip::LoadAll(folder);
    if (clips.empty()) {
        Log::Error("[LoadAllSounds] " + path + " is not correct!?");
        return;
    }
    for (const AudioClipPtr& c : clips)
        if (c) allSounds.emplace(c->name(), c);
}

void SoundManager::Play(const std::string& fileName) {
    SoundManager* m = instance();
    // At zero volume the call ends before any lookup, so a muted game loads no clip here.
    if (fileName.empty() || !m || volume <= 0) return;
    auto it = allSounds.find(fileName);
    if (it == allSounds.end()) {
        // The clip is cached under the requested name, so the next call with that name skips the
        // load.
        if (AudioClipPtr clip = engine::AudioClip::Load(m->soundPath + "/" + fileName))
            it = allSounds.emplace(fileName, clip).first;
    }
    if (it != allSounds.end()) {
        PlayTemp(it->second, false, Vector3(0.0f));
        return;
    }
    Log::Warning("[SoundManager] There is no sound file with the name [" + fileName +
                 "] in any of the Resources folders.\n Check that the spelling of the fileName (without the "
                 "extension) is correct or if the file exists in under a Resources folder");
}

// Prefers an idle player that already holds this clip, then the first idle one of any kind. With
// players A (busy), B (idle, other clip) and C (idle, this clip), C is taken; without C it would
// be B.
void SoundManager::PlayTemp(const AudioClipPtr& clip, bool setPos, Vector3 pos) {
    if (!clip) return;
    SoundObj* pick = nullptr;
    SoundObj* anyIdle = nullptr;
    for (SoundObj& o : soundObjList) {
        engine::AudioSource* s = o.aSource.get();
        // The pool is static and can hold players whose scene objects are gone, so both references
        // are checked before use.
        if (!s || !o.gameObject || s->isPlaying()) continue;
        if (s->clip() == clip) {
            pick = &o;
            break;
        }
        if (!anyIdle) anyIdle = &o;
    }
    if (!pick) pick = anyIdle;
    if (!pick) {
        PlayClip(clip, false, Vector3(0.0f), 100, 1, 0);
        return;
    }
    if (setPos) pick->gameObject->transform()->SetPosition(pos);
    engine::AudioSource* s = pick->aSource.get();
    s->SetClip(clip);
    s->SetLoop(false);
    s->SetVolume(volume);
    s->Play();
}

void SoundManager::PlayClip(const AudioClipPtr& clip, bool setPos, Vector3 pos, float _maxDistance, float _minDistance,
                            float spatialBlend) {
    if (!clip) return;
    SoundManager* m = instance();
    SoundObj obj("TempAudio - " + clip->name(), m ? m->parrentTransform.get() : nullptr);
    if (setPos) obj.gameObject->transform()->SetPosition(pos);
    engine::AudioSource* s = obj.aSource.get();
    s->SetMaxDistance(_maxDistance);
    s->SetMinDistance(_minDistance);
    s->SetClip(clip);
    s->SetVolume(volume);
    s->Play();
    s->SetSpatialBlend(spatialBlend);
    // The pitch is left alone here, so the clip's length is also the time the player is needed.
    engine::Destroy(obj.gameObject.get(), clip->length());
}

void SoundManager::SetPlay(const AudioClipPtr& audioClip) { PlayClip(audioClip, false, Vector3(0.0f), 100, 1, 0); }

void SoundManager::ToggleSound(bool isOn) {
    if (isOn) Play("sfx_click");
}

void SoundManager::TestComboSound() {
    // Once the idle pool players are used up, the remaining clips go to temporary ones through
    // PlayTemp's fallback.
    for (const auto& [name, clip] : allSounds) PlayTemp(clip, false, Vector3(0.0f));
}
