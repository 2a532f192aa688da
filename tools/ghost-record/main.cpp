// Records a ghost with the game itself: a Mission race on the virtual clock, played by
// the test driver, with the race scene's GhostManager turned on and recording the
// player's car from the moment the race goes live.
//
// Usage: ghost_record <data dir> <resource dir> <name> [seconds] [level]
// Writes "<data dir>/<name>.txt" and prints its path and the number of shots.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/io/Application.h"
#include "engine/io/Resources.h"
#include "foundation/data/DataManager.h"
#include "race/core/GameController.h"
#include "race/core/GameRaceController.h"
#include "race/core/GhostData.h"
#include "race/core/GhostManager.h"
#include "race/core/GhostRecord.h"
#include "drivers/RaceAutopilot.h"
#include "scenes/RaceScene.h"
#include "scenes/RaceSceneLauncher.h"
#include "vehicle/physics/VehicleController.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

GameRaceController* Race() {
    GameController* game = GameController::Instance();
    return game ? game->raceController.get() : nullptr;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc > 6) {
        std::fprintf(stderr, "usage: ghost_record <data dir> <resource dir> <name> [seconds] [level]\n");
        return 2;
    }
    const std::string name = argv[3];
    const float seconds = argc > 4 ? std::strtof(argv[4], nullptr) : 3.0f;
    const int level = argc > 5 ? std::atoi(argv[5]) : 3;
    if (!GhostData::IsPlainName(name) || !(seconds > 0.0f && seconds < 600.0f) || level < 1) {
        std::fprintf(stderr, "ghost_record: a plain name, 0 < seconds < 600 and a level from 1 on\n");
        return 2;
    }
    engine::Application::SetPersistentDataPath(argv[1]);
    engine::Resources::SetRoots({argv[2]});

    engine::Engine engine;
    engine::Random::Global().SetSeed(1);  // the same race every run
    RaceSceneLauncher::Services services = RaceSceneLauncher::BuildServices(false);
    engine::SequenceHandle load = services.data->StartSequence(services.data->DOLoad());
    for (int i = 0; i < 600 && !load.IsDone(); ++i) engine.RunFrame(kFrame);
    if (!services.data->isLoaded) {
        std::fprintf(stderr, "ghost_record: the game data did not load\n");
        return 1;
    }
    services.data->levelResultDatas->totalMissionPlay = 1;  // not the first race, so no first-race lesson
    const std::string scene = RaceSceneLauncher::PrepareRace(services, {ModeOption::Mission, level});
    engine::GameObject* pilot = engine::GameObject::Create("Pilot");
    engine::DontDestroyOnLoad(pilot);
    pilot->AddComponent<RaceAutopilot>();
    RegisterRaceScenes();
    if (!engine::SceneManager::LoadSceneAsync(scene, engine::LoadSceneMode::Single)) return 1;

    for (int i = 0; i < 60 * 30 && !(Race() && Race()->_isRacing); ++i) engine.RunFrame(kFrame);
    GhostManager* ghosts = engine::FindObjectOfType<GhostManager>();
    if (!Race() || !Race()->_isRacing || !ghosts || !Race()->PlayerVehicle()) {
        std::fprintf(stderr, "ghost_record: the race never went live\n");
        return 1;
    }
    const std::filesystem::path file = GhostData::FilePath(name);
    std::error_code ec;
    std::filesystem::remove(file, ec);  // so only this run's save counts
    ghosts->isPlay = true;
    ghosts->StartRecord(Race()->PlayerVehicle()->transform(), name);
    engine.RunSeconds(seconds, 1.0f / kFrame);
    ghosts->StopRecord();
    const size_t shots = ghosts->recorder ? ghosts->recorder->framesList.size() : 0;
    if (!std::filesystem::exists(file, ec)) return 1;
    std::printf("%s: %zu shots\n", file.string().c_str(), shots);
    return 0;
}
