#pragma once
// The audio runtime of one engine. Once a frame (after LateUpdate, in unscaled time) it
//   1. renders the elapsed time on a loopback device (into the capture buffer when on),
//   2. advances every source's playback state by the frame time x pitch and ends
//      one-shots that ran out,
//   3. works out each playing sound's gain (volume, mute, mixer groups, distance,
//      listener volume), pitch (doppler) and listener-relative position,
//   4. lends the device voices to the most important audible sounds (lowest priority
//      number first, then the loudest; a sound keeps its voice against an equal rival
//      until that one is clearly louder), and
//   5. picks the reverb zone the listener is in.
// Without a device (Headless, or a Device output that failed to open) steps 2-5 still
// run, so playback state and voice decisions are the same everywhere.
//
// The running engine owns one system. AudioSystem::Get() makes a headless one when the
// engine has none; Start() replaces it with the given settings (the windowed game asks
// for Device, audio tests for Loopback); it goes with that engine. Without an engine a
// system of its own runs outside any frame (benchmarks, tools). Main thread only.
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioReverbZone.h"
#include "engine/core/EngineSubsystem.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioSource;
class AudioListener;
namespace detail {
struct AudioTrack;
}

struct AudioSettings {
    AudioOutput output = AudioOutput::Headless;
    int sampleRate = 44100;  // Hz, of the device mix
    // Device voices. A race needs two engine synthesisers of up to nine layers, the
    // cars' skid, wind and drag loops, one-shots and the music: 48 leaves headroom.
    int maxVoices = 48;
};

class AudioSystem final : public EngineSubsystem {
public:
    static AudioSystem& Get();
    static AudioSystem* Current();
    // Replaces the running system. A Device or Loopback output that cannot be opened
    // falls back to Headless with a warning.
    static AudioSystem& Start(const AudioSettings& settings);
    static void Shutdown();

    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    const AudioSettings& settings() const { return settings_; }
    AudioOutput output() const;  // what really runs
    bool reverbSupported() const { return device_ && device_->reverbSupported(); }
    int voiceLimit() const;  // device voices (the budget headless too)
    int voicesInUse() const;
    double clock() const { return clock_; }  // s of audio time since start

    // Global listener state (AudioListener's statics read and write these).
    float listenerVolume = 1;  // 0..1
    bool listenerPaused = false;

    // The reverb heard now.
    AudioReverbPreset reverbPreset() const { return reverbPreset_; }
    float reverbMix() const { return reverbMix_; }

    // Loopback capture: interleaved stereo float at settings().sampleRate.
    void SetCapture(bool on);
    std::vector<float> TakeCapture();

    // One audio update of `dt` seconds; the engine's frame hook calls it.
    void Update(float dt);

    // -- used by AudioSource and AudioClip --
    static void Register(AudioSource* s);
    static void Unregister(AudioSource* s);
    void ReleaseVoice(detail::AudioTrack& t);
    void ForgetClip(uint64_t clipId);
    unsigned generation() const { return generation_; }

private:
    explicit AudioSystem(const AudioSettings& settings);
    void Attach(Engine* e);
    void Advance(AudioSource& s, detail::AudioTrack& t, double dt);
    void AssignVoices();
    void UpdateReverb(const Vector3& listener);

    struct Candidate {
        AudioSource* source;
        detail::AudioTrack* track;
        VoiceParams params;
    };

    AudioSettings settings_;
    std::unique_ptr<AudioDevice> device_;
    HookHandle hook_;
    unsigned generation_;
    double clock_ = 0;
    double renderCarry_ = 0;
    bool capture_ = false;
    std::vector<float> captured_, scratch_;
    std::vector<char> voiceUsed_;
    std::vector<Candidate> candidates_;
    AudioReverbPreset reverbPreset_ = AudioReverbPreset::Off;
    float reverbMix_ = 0;
    Vector3 listenerLastPos_{0, 0, 0};
    bool listenerHavePos_ = false;
    const void* listenerLast_ = nullptr;
};

} // namespace engine
