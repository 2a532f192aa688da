#pragma once
// A sound player on a GameObject, created and destroyed at run time like any component.
// It plays one clip (Play, PlayDelayed) plus any number of overlapping one-shots
// (PlayOneShot), all with its settings. Positional sources (spatial blend above 0)
// follow their transform; the listener is the AudioListener.
//
// Playback state is kept here and advanced by the audio system once a frame, in
// unscaled time (audio runs on at time scale 0): `time` moves by frame time x pitch, a
// non-looping clip ends at its length, so `isPlaying` turns false after length / pitch
// seconds, the same with a sound card, a loopback device or none. A device voice is
// only lent to a source while it is among the most important audible ones (priority
// first, then loudness); the others play on silently (`isVirtual`) and are picked up
// where they are when a voice comes free.
//
// Disabling the component or deactivating its object stops it; enabling it plays the
// clip when playOnAwake is set. Setters refuse NaN and keep values in range.
// Main thread only.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/Attenuation.h"
#include "engine/core/Component.h"

#include <cstdint>
#include <vector>

namespace engine {

class AudioSystem;

namespace detail {
// One playing sound of a source: the main clip or a one-shot.
struct AudioTrack {
    AudioClipPtr clip;
    double time = 0;        // s into the clip
    double startAt = -1;    // audio clock when a delayed start begins; < 0: none pending
    float volumeScale = 1;  // one-shots
    float pitch = 1;        // the pitch it last played at, doppler included
    bool active = false;    // playing or waiting to start
    bool paused = false;
    bool loop = false;
    bool fresh = true;      // started since the last audio update: no time has passed yet
    bool restart = false;   // clip or time changed under a live voice
    int voice = -1;
    unsigned generation = 0;  // of the audio system the voice belongs to
    uint64_t order = 0;       // start order, the last tie-break for voices
    float gain = 0;           // last computed, for ranking
};
} // namespace detail

class AudioSource : public Component {
public:
    AudioSource();
    AudioSource(const AudioSource& o);  // settings only; the copy is not playing
    ~AudioSource() override;

    // ---- what and how -------------------------------------------------------------------
    const AudioClipPtr& clip() const { return clip_; }
    // Swapping the clip of a playing source carries on in the new clip at the same time
    // (wrapped into its length when looping; a shorter one-shot clip ends).
    void SetClip(AudioClipPtr clip);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    float volume() const { return volume_; }
    void SetVolume(float v);  // 0..1
    float pitch() const { return pitch_; }
    void SetPitch(float p);   // kept within 0.01..10
    bool mute() const { return mute_; }
    void SetMute(bool m) { mute_ = m; }
    bool playOnAwake = true;
    int priority() const { return priority_; }
    void SetPriority(int p);  // 0 (most important) .. 256, default 128
    const AudioMixerGroupPtr& outputAudioMixerGroup() const { return group_; }
    void SetOutputAudioMixerGroup(AudioMixerGroupPtr g) { group_ = std::move(g); }

    // ---- space --------------------------------------------------------------------------
    // 0: plain stereo at full level, ignoring distance; 1: positional. Values between
    // blend the distance gain; the sound is panned from 0.5 up.
    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float b);
    float minDistance() const { return minDistance_; }
    void SetMinDistance(float d);  // m, >= 0
    float maxDistance() const { return maxDistance_; }
    void SetMaxDistance(float d);  // m, > 0
    AudioRolloffMode rolloffMode() const { return rolloff_; }
    void SetRolloffMode(AudioRolloffMode m) { rolloff_ = m; }
    // The gain over distance / maxDistance for AudioRolloffMode::Custom.
    const AnimationCurve& customRolloffCurve() const { return customCurve_; }
    void SetCustomRolloffCurve(AnimationCurve c) { customCurve_ = std::move(c); }
    float dopplerLevel() const { return dopplerLevel_; }
    void SetDopplerLevel(float level);  // 0..5
    bool bypassReverbZones = false;

    // ---- playing ------------------------------------------------------------------------
    void Play();
    void PlayDelayed(float delaySeconds);
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1);
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;
    // Playing, but without a device voice at the moment (over budget, or no device).
    bool isVirtual() const;
    // Seconds into the main clip. Setting it while stopped sets where Play starts.
    float time() const;
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    void ReleaseVoices();
    void StartMain(double startAt);

    AudioClipPtr clip_;
    bool loop_ = false;
    float volume_ = 1;
    float pitch_ = 1;
    bool mute_ = false;
    int priority_ = 128;
    AudioMixerGroupPtr group_;
    float spatialBlend_ = 0;
    float minDistance_ = 1;
    float maxDistance_ = 500;
    AudioRolloffMode rolloff_ = AudioRolloffMode::Logarithmic;
    AnimationCurve customCurve_ = AnimationCurve::Linear(0, 1, 1, 0);
    float dopplerLevel_ = 1;

    detail::AudioTrack main_;
    std::vector<detail::AudioTrack> oneShots_;
    double startTime_ = 0;  // where the next Play starts
    // Motion, for doppler; kept by the audio system.
    Vector3 lastPosition_{0, 0, 0};
    Vector3 velocity_{0, 0, 0};
    bool havePosition_ = false;
};

} // namespace engine
