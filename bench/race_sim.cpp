// A 90-second Mission race on the virtual clock at 60 frames per second, driven by the
// test driver through the race buttons: the car simulation, the race rules, the road
// treadmill, the traffic and the HUD. The set-up (data load, scene, start sequence) is
// not timed; "realtime" is the simulated race seconds per second of CPU.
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
#include "race/core/RaceAutopilot.h"
#include "scenes/RaceScene.h"
#include "scenes/RaceSceneLauncher.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr float kRaceSeconds = 90.0f;
constexpr float kFrame = 1.0f / 60.0f;

GameRaceController* Race() {
    GameController* game = GameController::Instance();
    return game ? game->raceController.get() : nullptr;
}

// A long Mission level with its traffic, live and driven by the test driver.
bool StartRace(engine::Engine& engine) {
    engine::Random::Global().SetSeed(1);
    RaceSceneLauncher::Services services = RaceSceneLauncher::BuildServices(false);
    engine::SequenceHandle load = services.data->StartSequence(services.data->DOLoad());
    for (int i = 0; i < 120 && !load.IsDone(); ++i) engine.RunFrame(kFrame);
    if (!services.data->isLoaded) return false;
    services.data->levelResultDatas->totalMissionPlay = 1;
    // Level 1's traffic pattern over a road the car cannot finish in the timed stretch,
    // so the whole of it is live racing (12 km at 10 m a row).
    LevelData& level = services.data->levelDatas[0];
    level.length = 1200;
    level.maxTime = static_cast<int>(kRaceSeconds) + 30;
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

void BM_MissionRace90s(benchmark::State& state) {
    fs::path dir = fs::temp_directory_path() / ("turbolane-bench-race-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    engine::Application::SetPersistentDataPath(dir);
    engine::Resources::SetRoots({fs::path(TURBOLANE_SOURCE_DIR) / "resources"});
    engine::Log::SetLevel(engine::LogLevel::Warning);
    float distance = 0, clock = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<engine::Engine>();
        if (!StartRace(*engine)) {
            state.SkipWithError("the race did not start");
            break;
        }
        state.ResumeTiming();
        for (float t = 0; t < kRaceSeconds; t += kFrame) engine->RunFrame(kFrame);
        state.PauseTiming();
        distance = Race() ? Race()->distance() : 0;
        clock = Race() ? Race()->raceTime() : 0;
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["realtime"] = benchmark::Counter(kRaceSeconds * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate);
    state.counters["metres"] = distance;
    // Seconds of race clock at the end: below 90 the race stopped early (a crash or the end).
    state.counters["race_clock"] = clock;
    engine::PlayerPrefs::Reset();
    fs::remove_all(dir);
}
BENCHMARK(BM_MissionRace90s)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
