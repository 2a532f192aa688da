// CPU cost of booting to the Garage state on the virtual clock (the specified waits,
// such as the 7 s loading bar, pass as virtual time and cost only their frames).
#include "engine/core/Engine.h"
#include "engine/io/Application.h"
#include "engine/platform/Platform.h"
#include "foundation/data/FileDataHelper.h"
#include "foundation/data/GameData.h"
#include "foundation/ui/UIManager.h"
#include "scenes/SceneRegistry.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Times whole boots, from building the engine and platform to tearing them down, each stepped by
// hand at 60 frames per second until the Garage state shows. The iterations share one temporary
// data folder, removed at the end.
void BM_BootToGarage(benchmark::State& state) {
    fs::path dir = fs::temp_directory_path() / ("turbolane-bench-boot-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    engine::Application::SetPersistentDataPath(dir);
    GameData saved;
    saved.chooseLang = saved.chooseAge = true;
    saved.dayLogin = 2;
    // Saved after the data path is set, so that the profile lands in the temporary folder and not
    // in a player's own.
    FileDataHelper::Save<GameData>(engine::Application::identifier(), &saved);
    int frames = 0;
    for (auto _ : state) {
        engine::Engine engine;
        engine::PlatformOptions options;
        options.dataDir = dir;
        options.logLevel = engine::LogLevel::Warning;
        options.resourceRoots = {fs::path(TURBOLANE_SOURCE_DIR) / "resources"};
        engine::Platform platform(engine, options);
        SceneRegistry::RegisterBuildList();
        engine::SceneManager::LoadSceneAsync(0);
        frames = 0;
        // The cap of 3000 frames is 50 s of virtual time and stops a boot that never arrives; the
        // counter, taken from the last iteration, then reads 3000.
        while (frames < 3000 && !(UIManager::Instance() && UIManager::Instance()->lastStateActive == UIGameState::Garage)) {
            engine.RunFrame(1.0f / 60);
            ++frames;
        }
    }
    state.counters["frames"] = frames;
    fs::remove_all(dir);
}
BENCHMARK(BM_BootToGarage)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
