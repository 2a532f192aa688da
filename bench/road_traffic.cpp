// A 90-second Mission race through traffic as dense as the level tables' densest parts
// for its whole length, on the virtual clock at 60 frames per second: a trap every 13
// rows across an 800-row road (a hundred-odd cars placed at the start, as Mission
// places them; lane changes, stops, oncoming lanes, near misses and knock-aways),
// driven by the test driver. The car is immortal so the race stays live and full of
// traffic for the whole stretch; contacts are still decided. The set-up (data load,
// scene, start sequence) is not timed; "realtime" is the simulated race seconds per
// second of CPU.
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
#include "race/world/AIController.h"
#include "scenes/RaceScene.h"
#include "scenes/RaceSceneLauncher.h"
#include "vehicle/physics/VehicleController.h"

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

bool StartRace(engine::Engine& engine) {
    engine::Random::Global().SetSeed(7);
    RaceSceneLauncher::Services services = RaceSceneLauncher::BuildServices(false);
    engine::SequenceHandle load = services.data->StartSequence(services.data->DOLoad());
    for (int i = 0; i < 120 && !load.IsDone(); ++i) engine.RunFrame(kFrame);
    if (!services.data->isLoaded) return false;
    services.data->levelResultDatas->totalMissionPlay = 1;
    LevelData& level = services.data->levelDatas[0];
    level.length = 800;
    level.maxTime = static_cast<int>(kRaceSeconds) + 60;
    level.trapDetail.clear();
    const char* specs[] = {"0", "01234", "04000", "00400", "0", "02130"};
    int lines = services.data->trapData.lineCount();
    for (int row = 12, i = 0; row < 790; row += 13, ++i)
        level.trapDetail.push_back({lines > 0 ? i % lines : 0, row, specs[i % 6]});
    level.trapCount = static_cast<int>(level.trapDetail.size());
    services.data->_gameData.nitroCollected = 20;
    std::string scene = RaceSceneLauncher::PrepareRace(services, {ModeOption::Mission, 1});
    engine::GameObject* pilot = engine::GameObject::Create("Pilot");
    engine::DontDestroyOnLoad(pilot);
    pilot->AddComponent<RaceAutopilot>();
    RegisterRaceScenes();
    engine::SceneManager::LoadSceneAsync(scene, engine::LoadSceneMode::Single);
    for (int i = 0; i < 60 * 20; ++i) {
        engine.RunFrame(kFrame);
        if (Race() && Race()->_isRacing) {
            if (KRT::VehicleController* car = Race()->PlayerVehicle()) car->isImmortal = true;
            return true;
        }
    }
    return false;
}

void BM_MissionRaceFullTraffic90s(benchmark::State& state) {
    fs::path dir = fs::temp_directory_path() / ("turbolane-bench-traffic-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    engine::Application::SetPersistentDataPath(dir);
    engine::Resources::SetRoots({fs::path(TURBOLANE_SOURCE_DIR) / "resources"});
    engine::Log::SetLevel(engine::LogLevel::Warning);
    float distance = 0;
    size_t cars = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<engine::Engine>();
        if (!StartRace(*engine)) {
            state.SkipWithError("the race did not start");
            break;
        }
        cars = engine::FindObjectsOfType<AIController>(true).size();
        state.ResumeTiming();
        for (float t = 0; t < kRaceSeconds; t += kFrame) engine->RunFrame(kFrame);
        state.PauseTiming();
        distance = Race() ? Race()->distance() : 0;
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["realtime"] = benchmark::Counter(kRaceSeconds * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate);
    state.counters["metres"] = distance;
    state.counters["cars"] = static_cast<double>(cars);
    engine::PlayerPrefs::Reset();
    fs::remove_all(dir);
}
BENCHMARK(BM_MissionRaceFullTraffic90s)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
