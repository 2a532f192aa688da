// The cost of the audio mix in a race: 24 live looping sources (two engine
// synthesisers' layers, the cars' loops, music), positional and moving, rendered by
// OpenAL Soft's loopback device on the calling thread. Each iteration is one 60 fps
// frame: the audio update plus 1/60 s of rendered stereo.
//   core_pct: percent of one core the mix costs in real time (CPU time / audio time).
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <vector>

using namespace engine;

namespace {

constexpr int kSources = 24;
constexpr float kFrame = 1.0f / 60.0f;

AudioClipPtr Loop(int index) {
    // Two seconds of a harmonic-rich tone; a different pitch per source.
    const int rate = 44100;
    std::vector<float> s(2 * rate);
    float hz = 55.0f * (1 + index % 7) + index;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / rate;
        s[i] = 0.05f * (std::sin(6.2831853f * hz * t) + 0.5f * std::sin(12.566371f * hz * t));
    }
    return AudioClip::CreateFromFloat("loop" + std::to_string(index), s, 1, rate);
}

void RunMix(benchmark::State& state, AudioOutput output) {
    Engine engine;
    AudioSettings settings;
    settings.output = output;
    AudioSystem& audio = AudioSystem::Start(settings);
    if (audio.output() != output) {
        state.SkipWithError("the requested audio output is not available");
        return;
    }
    GameObject* ears = GameObject::Create("Listener");
    ears->AddComponent<AudioListener>();
    std::vector<Transform*> movers;
    for (int i = 0; i < kSources; ++i) {
        GameObject* go = GameObject::Create("Source");
        go->transform()->SetPosition({static_cast<float>(i % 6) * 3 - 8, 0, static_cast<float>(i / 6) * 5 + 2});
        auto* s = go->AddComponent<AudioSource>();
        s->SetClip(Loop(i));
        s->SetLoop(true);
        s->SetSpatialBlend(i < 20 ? 1.0f : 0.0f);  // the music and UI sounds are 2D
        s->SetMaxDistance(50);
        s->SetPitch(0.8f + 0.02f * i);
        s->Play();
        movers.push_back(go->transform());
    }
    engine.RunFrame(kFrame);

    auto cpuNow = [] {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
    };
    const double cpuStart = cpuNow();
    float t = 0;
    for (auto _ : state) {
        t += kFrame;
        for (size_t i = 0; i < movers.size(); ++i)  // cars weave, engines rev
            movers[i]->Translate({std::sin(t + i) * 0.2f, 0, 0.3f}, Transform::Space::World);
        ears->transform()->Translate({0, 0, 0.3f}, Transform::Space::World);
        engine.RunFrame(kFrame);
    }
    const double audioSeconds = static_cast<double>(state.iterations()) * kFrame;
    state.counters["core_pct"] = audioSeconds > 0 ? 100.0 * (cpuNow() - cpuStart) / audioSeconds : 0.0;
    state.counters["voices"] = audio.voicesInUse();
}

void BM_Mix24Loopback(benchmark::State& state) { RunMix(state, AudioOutput::Loopback); }
void BM_Update24Headless(benchmark::State& state) { RunMix(state, AudioOutput::Headless); }

} // namespace

BENCHMARK(BM_Mix24Loopback)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Update24Headless)->Unit(benchmark::kMicrosecond);
