#pragma once
// The one place that talks to OpenAL Soft. It opens a device (a sound card, or the
// loopback device that renders into memory for tests and benchmarks), keeps a fixed
// pool of voices (AL sources), one buffer per clip played, and one reverb slot fed by
// every voice. It knows nothing of components: the audio system tells it which voice
// plays what, at which gain, pitch and listener-relative position.
//
// All positions handed in are relative to the listener in our axes (x right, y up,
// z forward); distance attenuation and doppler are computed by the caller, so the
// device's own distance model is off. Main thread only.
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class AudioClip;
enum class AudioReverbPreset;

enum class AudioOutput {
    Headless,  // no device: playback is simulated on the engine's clock
    Device,    // the system's default sound device
    Loopback,  // OpenAL Soft renders into memory, paced by the engine's clock
};
const char* AudioOutputName(AudioOutput o);

struct VoiceParams {
    float gain = 1;          // 0..1, everything included
    float pitch = 1;         // > 0, doppler included
    Vector3 position{0, 0, 0};  // listener-relative; zero plays centred (2D)
    bool loop = false;
    bool reverb = true;     // sends to the reverb slot
};

class AudioDevice {
public:
    // Null (and the reason) when the output cannot be opened. Never for Headless: that
    // output has no device at all.
    static std::unique_ptr<AudioDevice> Open(AudioOutput output, int sampleRate, int maxVoices, std::string& why);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    AudioOutput output() const { return output_; }
    int sampleRate() const { return sampleRate_; }
    int voiceCount() const { return static_cast<int>(voices_.size()); }
    bool reverbSupported() const { return slot_ != 0; }

    // Starts `clip` on a voice at `offset` seconds into it.
    void Start(int voice, const AudioClip& clip, double offset, const VoiceParams& p);
    void Set(int voice, const VoiceParams& p);
    void Stop(int voice);  // also detaches the buffer
    // Whether the device still plays the voice (false once a one-shot ran out).
    bool Playing(int voice) const;

    // Drops the buffer made for a clip (the clip is going away).
    void ForgetClip(uint64_t clipId);

    // The reverb all voices send to; Off or mix 0 makes it silent.
    void SetReverb(AudioReverbPreset preset, float mix);

    // Loopback only: renders `frames` stereo frames (interleaved float) into `out`.
    void Render(float* out, int frames);

private:
    AudioDevice() = default;
    unsigned BufferFor(const AudioClip& clip);

    struct Voice {
        unsigned source = 0;
        VoiceParams last;
        bool fresh = true;
    };
    AudioOutput output_ = AudioOutput::Headless;
    int sampleRate_ = 44100;
    void* device_ = nullptr;   // ALCdevice*
    void* context_ = nullptr;  // ALCcontext*
    std::vector<Voice> voices_;
    std::unordered_map<uint64_t, unsigned> buffers_;
    unsigned slot_ = 0, effect_ = 0;  // reverb (0: no EFX)
    bool eaxReverb_ = false;
    int reverbPreset_ = -1;
    float reverbMix_ = -1;
};

} // namespace engine
