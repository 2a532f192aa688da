// Cost of one frame of the engine loop: 10,000 objects with an Update each, and
// 10,000 sequences resumed in one frame.
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

#include <benchmark/benchmark.h>

namespace {

// Measures the engine's two per-frame paths, component updates and sequence resumption, with work
// so small that the engine's own overhead dominates. Each benchmark fills a fresh engine and runs
// one untimed frame first, so the creation of the objects or sequences stays out of the timing.
struct Spinner : engine::Component {
    float angle = 0;
    void Update() override { angle += 0.5f; }
};

void BM_FrameWith10kUpdates(benchmark::State& state) {
    engine::Engine engine;
    for (int i = 0; i < 10000; ++i) engine::GameObject::Create("obj")->AddComponent<Spinner>();
    engine.RunFrame(1.0f / 60);
    for (auto _ : state) engine.RunFrame(1.0f / 60);
    state.counters["objects"] = static_cast<double>(engine.objectCount());
}
BENCHMARK(BM_FrameWith10kUpdates)->Unit(benchmark::kMicrosecond);

struct Owner : engine::Component {};

engine::Sequence Ticker(int* counter) {
    for (;;) {
        co_await engine::NextFrame();
        ++*counter;
    }
}

void BM_Resume10kSequences(benchmark::State& state) {
    engine::Engine engine;
    int ticks = 0;
    auto* owner = engine::GameObject::Create("owner")->AddComponent<Owner>();
    for (int i = 0; i < 10000; ++i) owner->StartSequence(Ticker(&ticks));
    engine.RunFrame(1.0f / 60);
    for (auto _ : state) engine.RunFrame(1.0f / 60);
    // The added 1 is the untimed frame, whose ticks are counted too: after 99 iterations,
    // 1,000,000 ticks over 100 frames give 10,000.
    state.counters["resumed_per_frame"] =
        benchmark::Counter(static_cast<double>(ticks) / static_cast<double>(state.iterations() + 1));
}
BENCHMARK(BM_Resume10kSequences)->Unit(benchmark::kMicrosecond);

} // namespace
