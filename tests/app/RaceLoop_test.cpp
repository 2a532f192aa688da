// The whole loop a player plays, headless on the virtual clock: boot to the Garage state,
// a Mission race, its result, Next, another race, Home, and the progress on disk.
#include "engine/core/Log.h"
#include "foundation/data/DataManager.h"
#include "foundation/ui/UIManager.h"
#include "screens/RaceLoopAutopilot.h"
#include "tests/app/GameRun.h"

using namespace engine;

namespace {

TEST(RaceLoop, TwoMissionRacesFromTheGarageThroughTheirResultsAndBackHomeWithTheProgressSaved) {
    gamerun::DataDir dir("loop");
    Engine engine;
    LogCapture log;
    RaceLoopAutopilot* pilot = RaceLoopAutopilot::Launch(2);
    auto platform = gamerun::Boot(engine, dir.path, false);
    platform->Run(-1, 900);  // ends early: the driver quits when it is done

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
    platform->Shutdown();
}

} // namespace
