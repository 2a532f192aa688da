#pragma once
// The race benchmarks' shared set-up: a data folder of their own, a Mission level 1 race
// driven by the test driver, and the timed loop that builds a fresh engine per iteration,
// starts the race untimed and times kRaceSeconds of it at 60 frames per second.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Application.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Resources.h"
#include "foundation/data/DataManager.h"
#include "race/core/GameController.h"
#include "race/core/GameRaceController.h"
#include "drivers/RaceAutopilot.h"
#include "scenes/RaceScene.h"
#include "scenes/RaceSceneLauncher.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace racebench {

namespace fs = std::filesystem;

constexpr float kRaceSeconds = 90.0f;
constexpr float kFrame = 1.0f / 60.0f;

inline GameRaceController* Race() {
    GameController* game = GameController::Instance();
    return game ? game->raceController.get() : nullptr;
}

// Saves, prefs and log level for a benchmark run, put back at the end.
struct BenchDataDir {
    fs::path dir;
    explicit BenchDataDir(const std::string& name)
        : dir(fs::temp_directory_path() / ("turbolane-bench-" + name + "-" + std::to_string(::getpid()))) {
        fs::create_directories(dir);
        engine::Application::SetPersistentDataPath(dir);
        engine::Resources::SetRoots({fs::path(TURBOLANE_SOURCE_DIR) / "resources"});
        engine::Log::SetLevel(engine::LogLevel::Warning);
    }
    ~BenchDataDir() {
        engine::PlayerPrefs::Reset();
        fs::remove_all(dir);
    }
};

// Loads the data, lets `shapeLevel` reshape Mission level 1 (`shapeLevel(data, level)`),
// and starts that level with the test driver at the wheel. True once the race is live.
template <typename ShapeLevel>
bool StartMissionRace(engine::Engine& engine, uint64_t seed, ShapeLevel shapeLevel) {
    engine::Random::Global().SetSeed(seed);
    RaceSceneLauncher::Services services = RaceSceneLauncher::BuildServices(false);
    engine::SequenceHandle load = services.data->StartSequence(services.data->DOLoad());
    for (int i = 0; i < 120 && !load.IsDone(); ++i) engine.RunFrame(kFrame);
    if (!services.data->isLoaded) return false;
    services.data->levelResultDatas->totalMissionPlay = 1;
    shapeLevel(*services.data, services.data->levelDatas[0]);
    services.data->_gameData.nitroCollected = 20;
    std::string scene = RaceSceneLauncher::PrepareRace(services, {ModeOption::Mission, 1});
    engine::GameObject* pilot = engine::GameObject::Create("Pilot");
    engine::DontDestroyOnLoad(pilot);
    pilot->AddComponent<RaceAutopilot>();
    RegisterRaceScenes();
    engine::SceneManager::LoadSceneAsync(scene, engine::LoadSceneMode::Single);
    for (int i = 0; i < 60 * 20; ++i) {
        engine.RunFrame(kFrame);
        if (Race() && Race()->_isRacing) return true;
    }
    return false;
}

// Each iteration: a fresh engine, `start(engine)` untimed (false skips the benchmark),
// kRaceSeconds of frames timed, then `finished()` untimed while the race still stands.
// Sets the "realtime" counter: simulated race seconds per second of CPU.
template <typename Start, typename Finished>
void TimeRaces(benchmark::State& state, Start start, Finished finished) {
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<engine::Engine>();
        if (!start(*engine)) {
            state.SkipWithError("the race did not start");
            break;
        }
        state.ResumeTiming();
        for (float t = 0; t < kRaceSeconds; t += kFrame) engine->RunFrame(kFrame);
        state.PauseTiming();
        finished();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["realtime"] = benchmark::Counter(kRaceSeconds * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate);
}

} // namespace racebench
