// The same 90-second Mission race played two ways: through the race-only path (the race
// scene launched on its own, as `--race mission:1 --autopilot`) and through the full flow
// (boot, main scene, garage with its screens, then the race picked from the level
// selection, as `--autopilot --races N`). The set-up is not timed. The full flow keeps every garage
// canvas and persistent manager alive beside the race, so the gap between the two is
// what the rest of the game costs a race frame; it should stay small.
//   allocs_per_frame: heap allocations per timed frame (counted by CountingAllocator.h).
#include "RaceBenchSetup.h"

#include "engine/platform/Platform.h"
#include "foundation/data/FileDataHelper.h"
#include "foundation/data/GameData.h"
#include "drivers/RaceLoopAutopilot.h"
#include "scenes/SceneRegistry.h"

#include "CountingAllocator.h"

namespace {

using namespace racebench;

void LongLevel(DataManager&, LevelData& level) {
    level.length = 1200;
    level.maxTime = static_cast<int>(kRaceSeconds) + 30;
}

// The timed frames, kept out of line so a profiler can tell them from the set-up's.
[[gnu::noinline]] long long RunRaceFrames(engine::Engine& engine) {
    long long frames = 0;
    for (float t = 0; t < kRaceSeconds; t += kFrame, ++frames) engine.RunFrame(kFrame);
    return frames;
}

// Times kRaceSeconds of a race that `start` set going, counting allocations.
template <typename Start> void TimeRace(benchmark::State& state, Start start) {
    long long allocs = 0, frames = 0;
    float distance = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<engine::Engine>();
        auto platform = start(*engine);
        if (!Race() || !Race()->_isRacing) {
            state.SkipWithError("the race did not start");
            break;
        }
        // A second of racing first: the pools and caches fill as the race gets going.
        for (int i = 0; i < 60; ++i) engine->RunFrame(kFrame);
        long long before = benchalloc::Count();
        state.ResumeTiming();
        frames += RunRaceFrames(*engine);
        state.PauseTiming();
        allocs += benchalloc::Count() - before;
        distance = Race() ? Race()->distance() : 0;
        platform.reset();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["metres"] = distance;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
    state.counters["realtime"] = benchmark::Counter(kRaceSeconds * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate);
}

void BM_RaceOnly(benchmark::State& state) {
    BenchDataDir data("flow-race");
    TimeRace(state, [](engine::Engine& engine) {
        StartMissionRace(engine, 1, LongLevel);
        return std::unique_ptr<engine::Platform>();
    });
}
BENCHMARK(BM_RaceOnly)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(3);

void BM_RaceFullFlow(benchmark::State& state) {
    BenchDataDir data("flow-full");
    TimeRace(state, [&](engine::Engine& engine) {
        // A returning player: language, age and today's reward already settled.
        GameData saved;
        saved.chooseLang = saved.chooseAge = true;
        saved.dayLogin = 2;
        FileDataHelper::Save<GameData>(engine::Application::identifier(), &saved);
        engine::Random::Global().SetSeed(1);
        engine::PlatformOptions options;
        options.dataDir = data.dir;
        options.logLevel = engine::LogLevel::Warning;
        options.resourceRoots = {fs::path(TURBOLANE_SOURCE_DIR) / "resources"};
        auto platform = std::make_unique<engine::Platform>(engine, options);
        SceneRegistry::RegisterBuildList();
        RaceLoopAutopilot::Launch(1);
        engine::SceneManager::LoadSceneAsync(0);
        bool shaped = false;
        for (int i = 0; i < 60 * 60 && !(Race() && Race()->_isRacing); ++i) {
            DataManager* dm = DataManager::Instance();
            if (!shaped && dm && dm->isLoaded && !dm->levelDatas.empty()) {
                LongLevel(*dm, dm->levelDatas[0]);
                shaped = true;
            }
            engine.RunFrame(kFrame);
        }
        return platform;
    });
}
BENCHMARK(BM_RaceFullFlow)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(3);

} // namespace
