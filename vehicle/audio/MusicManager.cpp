/*
 * Drives one audio source as the background music. The static operations fetch the newest
 * manager's source through Source() and work on it with tweens, while the volume, the scale and
 * the current clip sit in static fields and so outlast a manager. Start restores the saved volume,
 * hooks up a slider or else a toggle, and hands the default clip to Init, which leads through Play
 * to FadeIn, with a Stop first when a different clip is current. Volume(float) changes the stored
 * number; SetVolume and ApplyVolumeNow also put it on the source.
 */
#include "vehicle/audio/MusicManager.h"

#include "engine/audio/AudioTweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "vehicle/audio/VolumePreference.h"

using engine::AudioSource;
using engine::Ease;
using engine::Log;
using engine::TweenUpdate;

engine::AudioSource* MusicManager::Source() {
    MusicManager* m = instance();
    return m ? m->audioSource.get() : nullptr;
}

void MusicManager::Volume(float value) {
    // An unchanged value returns early, so it costs no preference write and raises no event.
    if (value == volume) return;
    volume = value;
    engine::PlayerPrefs::SetFloat(kPrefKey, volume);
    engine::PlayerPrefs::Save();
    OnVolumeChanged.Invoke(volume);
}

bool MusicManager::IsPlaying() {
    AudioSource* s = Source();
    return s && s->isPlaying();
}

engine::Transform* MusicManager::Transform() {
    MusicManager* m = instance();
    return m ? m->transform() : nullptr;
}

void MusicManager::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    instance_ = this;
    // A source assigned in the scene wins, then one already on this object; a new one is added as
    // the last resort.
    if (!audioSource) audioSource = GetComponent<AudioSource>();
    if (!audioSource) audioSource = gameObject()->AddComponent<AudioSource>();
}

void MusicManager::OnDestroy() {
    // A newer manager may have taken over instance_ already, and destroying the older one must not
    // clear it.
    if (instance_.get() == this) instance_ = nullptr;
}

void MusicManager::Start() {
    currentScale = 1;
    Volume(LoadVolumePreference(kPrefKey, maxVolume));

    engine::Ref<MusicManager> self(this);
    if (engine::Slider* slider = volumeSlider.get()) {
        // The slider shows the saved volume; setting it must not write the volume back
        // (the listener scales by maxVolume, so a write would shrink it every run).
        if (maxVolume > 0) slider->SetValueWithoutNotify(volume / maxVolume);
        slider->onValueChanged.AddListener([self](float v) {
            if (self) self->SetVolume(v);
        });
    } else if (engine::Toggle* toggle = musicToogle.get()) {
        // The state is set before the listener is added, so this call cannot reach the listener
        // and overwrite the saved volume with maxVolume.
        toggle->SetIsOn(volume != 0);
        toggle->onValueChanged.AddListener([self](bool on) {
            if (!self) return;
            Volume(on ? self->maxVolume : 0.0f);
            self->ApplyVolumeNow();
        });
    } else {
        Log::Warning("[MusicManager] volumeSlider or musicToggle NOT FOUND!");
    }

    if (defaultClip) Init(defaultClip, 1.5f, true);
}

void MusicManager::ApplyVolumeNow() {
    AudioSource* s = audioSource.get();
    if (!s) return;
    // A fade still running would overwrite the volume set below on its next step.
    engine::DOKill(s);
    s->SetVolume(volume * currentScale);
}

void MusicManager::SetVolume(float value) {
    // With maxVolume 0.75, a slider at 0.4 stores a volume of 0.3; at a scale of 0.1 the source
    // then plays at 0.03.
    Volume(maxVolume * value);
    AudioSource* s = audioSource.get();
    if (!s) return;
    s->SetVolume(currentScale * volume);
    if (value == 0) {
        // The old flag is kept because a second zero finds the source already paused and no longer
        // playing, which would otherwise lose the fact that there is something to resume.
        paused_ = paused_ || s->isPlaying();
        s->Pause();
    } else if (paused_) {
        s->UnPause();
        paused_ = false;
    } else if (!s->isPlaying()) {
        s->Play();
    }
}

void MusicManager::Init(const engine::AudioClipPtr& clip, float fadeTime, bool loop) {
    AudioSource* s = Source();
    if (!s) return;
    engine::DOKill(s);
    if (!clip) {
        Log::Warning("[MusicManager] Init without a clip");
        return;
    }
    // With no current clip the new one starts at once. The same clip, compared by name, is only
    // faded in if it is silent. A different clip first waits for the old one to fade out.
    if (!currrentClip) {
        currrentClip = clip;
        s->SetClip(clip);
        Play(0, fadeTime, loop);
    } else if (clip->name() == currrentClip->name()) {
        FadeIn(fadeTime);
    } else {
        // The callback holds its own copy of the clip for the length of the fade. It clears
        // currrentClip before calling Init again, so that call takes the first branch and does not
        // start another switch.
        Stop(kSwitchFadeTime, false, [clip, fadeTime, loop] {
            engine::AudioClip::UnloadUnused();
            if (currrentClip) currrentClip->UnloadAudioData();
            currrentClip = nullptr;
            Init(clip, fadeTime, loop);
        });
    }
}

void MusicManager::Play(const std::string& fileName, float fadeTime, bool loop) {
    engine::AudioClipPtr clip = engine::AudioClip::Load(fileName);
    if (!clip) return;
    clip->SetName(fileName);
    Init(clip, fadeTime, loop);
}

void MusicManager::Play(float time, float fadeTime, bool loop) {
    AudioSource* s = Source();
    if (!s) return;
    engine::DOKill(s);
    // A source that still plays would refuse the fade-in below and stay silent.
    s->Stop();
    instance()->paused_ = false;
    s->SetTime(time);
    s->SetLoop(loop);
    s->SetVolume(0);
    s->SetPitch(1);
    FadeIn(fadeTime);
}

void MusicManager::FadeIn(float fadeTime, std::function<void()> onDone) {
    AudioSource* s = Source();
    if (!s) return;
    engine::DOKill(s);
    if (s->isPlaying()) return;
    // Starts from silence; the InCubic ease keeps the first part of the fade quiet and puts most
    // of the rise near its end.
    s->SetVolume(0);
    s->SetPitch(1);
    s->Play();
    instance()->paused_ = false;
    auto t = engine::DOFade(s, volume, fadeTime).SetEase(Ease::InCubic).SetUpdate(TweenUpdate::Unscaled);
    if (onDone) t.OnComplete(std::move(onDone));
}

void MusicManager::FadeOut(float fadeTime, std::function<void()> onDone) {
    AudioSource* s = Source();
    if (!s) return;
    engine::DOKill(s);
    auto t = engine::DOFade(s, 0, fadeTime).SetEase(Ease::OutCubic).SetUpdate(TweenUpdate::Unscaled);
    if (onDone) t.OnComplete(std::move(onDone));
}

void MusicManager::Stop(float fadeTime, bool pitch, std::function<void()> onDone) {
    AudioSource* s = Source();
    if (!s) return;
    engine::DOKill(s);
    // A paused source is resumed so that it runs through the fade, and paused_ is cleared so that
    // a later slider move does not try to resume music that has been stopped.
    s->UnPause();
    instance()->paused_ = false;
    engine::Ref<AudioSource> src(s);
    auto t = engine::DOFade(s, 0, fadeTime).SetEase(Ease::OutCubic).SetUpdate(TweenUpdate::Unscaled);
    if (pitch)
        t.OnUpdate([src] {
            // The pitch follows the falling volume, so at volume 0.3 the music plays at pitch 0.3.
            // The completion step puts the pitch back to 1 for the next clip.
            if (src) src->SetPitch(src->volume());
        });
    t.OnComplete([src, onDone = std::move(onDone)] {
        if (src) {
            src->Stop();
            src->SetPitch(1);
        }
        if (onDone) onDone();
    });
}

void MusicManager::Pause() {
    AudioSource* s = Source();
    if (!s) return;
    MusicManager* m = instance();
    // Pausing twice keeps the flag, although the source no longer counts as playing at the second
    // call.
    m->paused_ = m->paused_ || s->isPlaying();
    s->Pause();
}

void MusicManager::UnPause(float /*fadeTime*/) {
    AudioSource* s = Source();
    if (!s) return;
    s->UnPause();
    instance()->paused_ = false;
}

void MusicManager::SetPitch(float pitch, float fadeTime) {
    AudioSource* s = Source();
    if (!s) return;
    engine::DOKill(s);
    engine::DOPitch(s, pitch, fadeTime).SetEase(Ease::InOutCirc).SetUpdate(TweenUpdate::Unscaled);
}

void MusicManager::ScaleVolume(float value, float duration) {
    // Stored before the source is looked up, so a later SetVolume or ApplyVolumeNow uses the new
    // factor even if there is no source now.
    currentScale = value;
    AudioSource* s = Source();
    if (!s) return;
    engine::DOKill(s);
    engine::DOFade(s, volume * value, duration);
}
