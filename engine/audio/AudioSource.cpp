/*
 * Holds a source's settings and its playback state as tracks: one main track, replaced on each
 * start, and a list of one-shots. Playing only fills in a track; the audio system then advances it
 * and lends it a voice. A track holds the number of its voice, so voices are handed back before
 * tracks are reset, cleared or destroyed.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// One counter for all sources, so tracks can be ranked by start across them.
uint64_t NextOrder() {
    static uint64_t order = 0;
    return ++order;
}
bool Refuse(float v, const char* what) {
    if (std::isfinite(v)) return false;
    Log::Debug(std::string("[AudioSource] ") + what + " refused: not a finite number");
    return true;
}
} // namespace

AudioSource::AudioSource() {
    AudioSystem::Get();  // playback state advances only while a system runs
    AudioSystem::Register(this);
}

// Tracks, start time and motion are left out: a copied track would carry the original's voice
// number, and both sources would release the same voice.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o), playOnAwake(o.playOnAwake), bypassReverbZones(o.bypassReverbZones), clip_(o.clip_), loop_(o.loop_),
      volume_(o.volume_), pitch_(o.pitch_), mute_(o.mute_), priority_(o.priority_), group_(o.group_),
      spatialBlend_(o.spatialBlend_), minDistance_(o.minDistance_), maxDistance_(o.maxDistance_),
      rolloff_(o.rolloff_), customCurve_(o.customCurve_), dopplerLevel_(o.dopplerLevel_) {
    AudioSystem::Get();
    AudioSystem::Register(this);
}

AudioSource::~AudioSource() {
    ReleaseVoices();
    AudioSystem::Unregister(this);
}

void AudioSource::ReleaseVoices() {
    AudioSystem* s = AudioSystem::Current();
    if (!s) return;
    s->ReleaseVoice(main_);
    for (auto& t : oneShots_) s->ReleaseVoice(t);
}

void AudioSource::SetClip(AudioClipPtr clip) {
    clip_ = std::move(clip);
    if (!main_.active) return;
    if (!clip_) {
        // This ends the one-shots too, although they hold clips of their own.
        Stop();
        return;
    }
    main_.clip = clip_;
    double len = clip_->lengthDouble();
    // At 5 s, a looping source given a 2 s clip carries on at 1 s, while a non-looping one ends.
    if (main_.time >= len) {
        if (!loop_) {
            if (AudioSystem* s = AudioSystem::Current()) s->ReleaseVoice(main_);
            main_.active = false;
            main_.time = 0;
            return;
        }
        main_.time = std::fmod(main_.time, len);
    }
    main_.restart = true;
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    // The track has its own flag, so a sound already playing follows the change.
    main_.loop = loop;
}

void AudioSource::SetVolume(float v) {
    if (!Refuse(v, "volume")) volume_ = std::clamp(v, 0.0f, 1.0f);
}

void AudioSource::SetPitch(float p) {
    if (!Refuse(p, "pitch")) pitch_ = std::clamp(p, 0.01f, 10.0f);
}

void AudioSource::SetPriority(int p) { priority_ = std::clamp(p, 0, 256); }

void AudioSource::SetSpatialBlend(float b) {
    if (!Refuse(b, "spatial blend")) spatialBlend_ = std::clamp(b, 0.0f, 1.0f);
}

void AudioSource::SetMinDistance(float d) {
    if (Refuse(d, "min distance")) return;
    minDistance_ = std::max(0.0f, d);
    // Raising the minimum past the maximum pushes the maximum up: 1 and 500 become 600 and 600
    // after setting 600.
    maxDistance_ = std::max(maxDistance_, minDistance_);
}

void AudioSource::SetMaxDistance(float d) {
    if (Refuse(d, "max distance")) return;
    // The maximum stops at the minimum instead of moving it, and the 0.01 floor keeps it above
    // zero when the minimum is 0.
    maxDistance_ = std::max({d, minDistance_, 0.01f});
}

void AudioSource::SetDopplerLevel(float level) {
    if (!Refuse(level, "doppler level")) dopplerLevel_ = std::clamp(level, 0.0f, 5.0f);
}

// Restarts the main track from scratch and leaves the one-shots playing. A negative startAt means
// no delay.
void AudioSource::StartMain(double startAt) {
    if (!clip_) return;
    if (!isActiveAndEnabled()) {
        Log::Warning("[AudioSource] cannot play a disabled audio source (" + name() + ")");
        return;
    }
    if (AudioSystem* s = AudioSystem::Current()) s->ReleaseVoice(main_);
    main_ = detail::AudioTrack{};
    main_.clip = clip_;
    main_.loop = loop_;
    main_.pitch = pitch_;
    main_.active = true;
    main_.startAt = startAt;
    main_.order = NextOrder();
    double len = clip_->lengthDouble();
    // A start time set while stopped serves one start only, and falls back to 0 if the clip now in
    // use is too short for it.
    main_.time = startTime_ < len ? startTime_ : 0;
    startTime_ = 0;
}

void AudioSource::Play() { StartMain(-1); }

void AudioSource::PlayDelayed(float delaySeconds) {
    if (Refuse(delaySeconds, "delay")) delaySeconds = 0;
    // At clock 12 a delay of 0.5 starts the sound at 12.5; a negative delay counts as 0.
    StartMain(AudioSystem::Get().clock() + std::max(0.0f, delaySeconds));
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!clip) {
        Log::Warning("[AudioSource] PlayOneShot without a clip (" + name() + ")");
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("[AudioSource] cannot play a disabled audio source (" + name() + ")");
        return;
    }
    detail::AudioTrack t;
    t.clip = clip;
    // A non-finite scale plays at full scale instead of dropping the sound.
    t.volumeScale = std::isfinite(volumeScale) ? std::clamp(volumeScale, 0.0f, 1.0f) : 1.0f;
    t.pitch = pitch_;
    t.active = true;
    t.order = NextOrder();
    oneShots_.push_back(std::move(t));
}

void AudioSource::Stop() {
    ReleaseVoices();
    main_.active = false;
    main_.paused = false;
    main_.time = 0;
    oneShots_.clear();
    startTime_ = 0;
}

// Paused tracks give up their voices but keep their time, so UnPause only has to clear the flags.
void AudioSource::Pause() {
    ReleaseVoices();
    main_.paused = main_.active;
    for (auto& t : oneShots_) t.paused = true;
}

void AudioSource::UnPause() {
    main_.paused = false;
    for (auto& t : oneShots_) t.paused = false;
}

bool AudioSource::isPlaying() const {
    if (main_.active && !main_.paused) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [](const auto& t) { return t.active && !t.paused; });
}

bool AudioSource::isVirtual() const {
    AudioSystem* s = AudioSystem::Current();
    // A voice number counts only while its generation matches the running system's; one left from
    // an earlier system is treated as no voice.
    auto voiced = [s](const detail::AudioTrack& t) { return t.voice >= 0 && s && t.generation == s->generation(); };
    if (main_.active && !main_.paused && !voiced(main_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [&](const auto& t) { return t.active && !t.paused && !voiced(t); });
}

float AudioSource::time() const { return static_cast<float>(main_.active ? main_.time : startTime_); }

void AudioSource::SetTime(float seconds) {
    if (Refuse(seconds, "time")) return;
    double len = clip_ ? clip_->lengthDouble() : 0;
    // Stops just short of the end, so the position stays inside the clip: 10 s into a 2 s clip
    // becomes 1.999999. Without a clip the result is 0.
    double t = std::clamp(static_cast<double>(seconds), 0.0, std::max(0.0, len - 1e-6));
    if (main_.active) {
        main_.time = t;
        main_.restart = true;
    } else {
        startTime_ = t;
    }
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip_) Play();
}

// Stop also drops one-shots and a stored start time, so enabling again resumes nothing.
void AudioSource::OnDisable() { Stop(); }

} // namespace engine
