#pragma once
// Whole races on the virtual clock: a fresh engine with the race services of the main
// scene, the shipped catalogue and tables in a data folder of its own, and a race scene
// loaded for the mode and level asked for. Every hand-off of the race is recorded.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/Application.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Resources.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/app/GameManager.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/FileDataHelper.h"
#include "race/core/GameController.h"
#include "race/core/GameRaceController.h"
#include "race/core/UIIngameController.h"
#include "scenes/RaceScene.h"
#include "scenes/RaceSceneLauncher.h"
#include "vehicle/physics/InputManager.h"
#include "vehicle/physics/VehicleController.h"

namespace racefixture {

namespace fs = std::filesystem;
constexpr float kFrame = 1.0f / 60.0f;

class RaceTest : public ::testing::Test {
public:  // the helpers are also used by the tests' case tables
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("turbolane-race-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        engine::Application::SetPersistentDataPath(dir_);
        engine::Resources::SetRoots({std::string(TURBOLANE_SOURCE_DIR) + "/resources"});
        KRT::InputManager::MobileInput = {};
        engine_ = std::make_unique<engine::Engine>();
    }
    void TearDown() override {
        engine_.reset();
        KRT::InputManager::MobileInput = {};
        DataManagerBase::SAVEFILE = "game";
        engine::Application::ResetPersistentDataPath();
        engine::PlayerPrefs::Reset();
        engine::Resources::SetRoots({});
        fs::remove_all(dir_);
    }

    // A fresh engine and data folder for the next case of a table (outcomes forgotten).
    void Restart() {
        TearDown();
        SetUp();
        outcomes.clear();
    }

    // The services and the data loaded; `tweak` changes the loaded data before the race
    // is prepared (a Mission race counts as the player's second unless told otherwise).
    void LoadServices() {
        services_ = RaceSceneLauncher::BuildServices(false);
        engine::SequenceHandle load = services_.data->StartSequence(services_.data->DOLoad());
        for (int i = 0; i < 120 && !load.IsDone(); ++i) engine_->RunFrame(kFrame);
        ASSERT_TRUE(services_.data->isLoaded);
        services_.data->levelResultDatas->totalMissionPlay = 1;
        // Races without traffic unless a test asks for it, so nothing but the test crashes the car.
        if (!withTraffic) {
            services_.data->aIDatas.listAI.clear();
            services_.data->_aiTypeList.clear();
            services_.data->_aiTEventypeList.clear();
        }
    }

    // Loads the race scene of `mode` at `level` and runs until its controller exists.
    void LoadRace(ModeOption mode, int level, const std::function<void(DataManager&, GameManager&)>& tweak = {}) {
        ASSERT_NO_FATAL_FAILURE(LoadServices());
        if (tweak) tweak(*services_.data, *services_.game);
        RaceSceneLauncher::RaceRequest request{mode, level};
        std::string scene = RaceSceneLauncher::PrepareRace(services_, request);
        // The launcher knows the command line's modes; the others are set as the event and
        // selection screens set them.
        if (mode != ModeOption::Mission && mode != ModeOption::Special) services_.game->currentMode = mode;
        RegisterRaceScenes();
        ASSERT_TRUE(engine::SceneManager::LoadSceneAsync(scene, engine::LoadSceneMode::Single));
        for (int i = 0; i < 60 && !race(); ++i) engine_->RunFrame(kFrame);
        ASSERT_NE(race(), nullptr);
        race()->onResultHandedOff.Add([this](const RaceOutcome& o) { outcomes.push_back(o); });
    }

    // Loads the race and runs until it is live.
    void StartLive(ModeOption mode, int level, const std::function<void(DataManager&, GameManager&)>& tweak = {}) {
        ASSERT_NO_FATAL_FAILURE(LoadRace(mode, level, tweak));
        ASSERT_TRUE(RunUntil([this] { return race()->_isRacing; }, 15.0f)) << "the race never went live";
    }

    GameRaceController* race() const {
        GameController* game = GameController::Instance();
        return game ? game->raceController.get() : nullptr;
    }
    GameController& facade() const { return *GameController::Instance(); }
    KRT::VehicleController& car() const { return *race()->PlayerVehicle(); }
    engine::Rigidbody& body() const { return *car().cachedRigidbody(); }
    UIIngameController& hud() const { return *services_.hud; }
    DataManager& data() const { return *services_.data; }

    void Run(float seconds) { engine_->RunSeconds(seconds, 1.0f / kFrame); }
    // Frames until `until` holds (true) or `limit` seconds have passed (false).
    bool RunUntil(const std::function<bool()>& until, float limit) {
        for (float t = 0; t < limit; t += kFrame) {
            if (until()) return true;
            engine_->RunFrame(kFrame);
        }
        return until();
    }

    bool withTraffic = false;
    std::vector<RaceOutcome> outcomes;
    RaceSceneLauncher::Services services_;
    fs::path dir_;
    std::unique_ptr<engine::Engine> engine_;
};

} // namespace racefixture
