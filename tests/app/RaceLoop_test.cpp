// The whole loop a player plays, headless on the virtual clock: boot to the Garage state,
// a Mission race, its result, Next, another race, Home, and the progress on disk.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Application.h"
#include "engine/platform/Platform.h"
#include "foundation/data/DataManager.h"
#include "foundation/data/FileDataHelper.h"
#include "foundation/ui/UIManager.h"
#include "scenes/SceneRegistry.h"
#include "screens/RaceLoopAutopilot.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace engine;

namespace {

TEST(RaceLoop, TwoMissionRacesFromTheGarageThroughTheirResultsAndBackHomeWithTheProgressSaved) {
    fs::path dir = fs::temp_directory_path() / ("turbolane-loop-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        Engine engine;
        PlatformOptions options;
        options.headless = true;
        options.dataDir = dir;
        options.resourceRoots = {fs::path(TURBOLANE_SOURCE_DIR) / "resources",
                                 fs::path(TURBOLANE_BINARY_DIR) / "resources"};
        Platform platform(engine, options);
        SceneRegistry::RegisterBuildList();
        LogCapture log;
        RaceLoopAutopilot* pilot = RaceLoopAutopilot::Launch(2);
        ASSERT_TRUE(SceneManager::LoadSceneAsync(0));
        platform.Run(-1, 900);  // ends early: the driver quits when it is done

        ASSERT_TRUE(pilot->finished());
        EXPECT_TRUE(pilot->succeeded());
        EXPECT_EQ(RaceLoopAutopilot::ExitCode(), 0);
        EXPECT_EQ(pilot->racesDone(), 2);
        ASSERT_NE(UIManager::Instance(), nullptr);
        EXPECT_EQ(UIManager::Instance()->lastStateActive, UIGameState::Garage);
        EXPECT_EQ(SceneManager::GetActiveScene().name(), "gara");
        // Both races ran in scenes of the rotation, one after the other without a garage between.
        EXPECT_EQ(log.Count("[SceneHelper] OnSceneLoaded: gara"), 2u);
        EXPECT_EQ(log.Count("LevelStart mode_id="), 2u);

        // What the file holds is what the hub holds: the levels won were paid and saved.
        DataManager* dm = DataManager::Instance();
        ASSERT_NE(dm, nullptr);
        int won = static_cast<int>(log.Count("race 1 ended: complete") + log.Count("race 2 ended: complete"));
        EXPECT_EQ(dm->_gameData.currentLevel, 1 + won);
        FileDataHelper::LoadStatus status{};
        auto saved = FileDataHelper::Load<GameData>(DataManagerBase::SAVEFILE, &status);
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->currentLevel, dm->_gameData.currentLevel);
        platform.Shutdown();
    }
    fs::remove_all(dir);
}

} // namespace
