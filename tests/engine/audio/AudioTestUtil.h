#pragma once
// Shared pieces of the audio tests: an engine with a chosen audio output, tone clips,
// and measurements of what the loopback device rendered.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <cmath>
#include <vector>

namespace audiotest {

constexpr int kRate = 44100;

inline engine::AudioClipPtr Tone(float hz, float seconds, float amp = 0.5f, const char* name = "tone") {
    std::vector<float> s(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = amp * std::sin(2.0f * 3.14159265f * hz * i / kRate);
    return engine::AudioClip::CreateFromFloat(name, s, 1, kRate);
}

// One engine per test with its audio system and a listener at the origin facing +z.
struct AudioWorld {
    engine::Engine engine;
    engine::AudioSystem* audio;
    engine::GameObject* ears;

    explicit AudioWorld(engine::AudioOutput output, int maxVoices = 48) {
        engine::AudioSettings s;
        s.output = output;
        s.maxVoices = maxVoices;
        audio = &engine::AudioSystem::Start(s);
        ears = engine::GameObject::Create("Listener");
        ears->AddComponent<engine::AudioListener>();
    }
    engine::AudioSource* Source(const engine::AudioClipPtr& clip, engine::Vector3 at = {0, 0, 0}, bool spatial = false) {
        auto* go = engine::GameObject::Create("Source");
        go->transform()->SetPosition(at);
        auto* s = go->AddComponent<engine::AudioSource>();
        s->SetClip(clip);
        s->SetSpatialBlend(spatial ? 1.0f : 0.0f);
        return s;
    }
    // Runs `seconds` at 60 fps and returns what was rendered meanwhile (stereo, interleaved).
    std::vector<float> Listen(float seconds) {
        audio->SetCapture(true);
        engine.RunSeconds(seconds, 60.0f);
        return audio->TakeCapture();
    }
};

inline double Rms(const std::vector<float>& stereo, int channel = -1) {
    double sum = 0;
    size_t n = 0;
    for (size_t i = 0; i < stereo.size(); ++i) {
        if (channel >= 0 && static_cast<int>(i % 2) != channel) continue;
        sum += static_cast<double>(stereo[i]) * stereo[i];
        ++n;
    }
    return n ? std::sqrt(sum / static_cast<double>(n)) : 0.0;
}

// Frequency of a tone from the rising zero crossings of the left channel.
inline double Frequency(const std::vector<float>& stereo) {
    int crossings = 0;
    size_t first = 0, last = 0;
    for (size_t i = 2; i + 1 < stereo.size(); i += 2)
        if (stereo[i - 2] < 0 && stereo[i] >= 0) {
            if (!crossings) first = i / 2;
            last = i / 2;
            ++crossings;
        }
    return crossings > 1 ? static_cast<double>(crossings - 1) * kRate / static_cast<double>(last - first) : 0.0;
}

// The part of a capture from `from` to `to` seconds.
inline std::vector<float> Slice(const std::vector<float>& stereo, double from, double to) {
    size_t a = std::min(stereo.size(), static_cast<size_t>(from * kRate) * 2);
    size_t b = std::min(stereo.size(), static_cast<size_t>(to * kRate) * 2);
    return std::vector<float>(stereo.begin() + static_cast<long>(a), stereo.begin() + static_cast<long>(b));
}

} // namespace audiotest
