// The whole loop a player plays, headless on the virtual clock: boot to the Garage state,
// a Mission race, its result, Next, another race, Home, and the progress on disk.
#include "engine/core/Log.h"
#include "foundation/data/DataManager.h"
#include "foundation/ui/UIManager.h"
#include "drivers/RaceLoopAutopilot.h"
#include "sdk/analytics/Analytics.h"
#include "tests/app/GameRun.h"

#include <csignal>
#include <sys/resource.h>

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
    size_t starts = 0;
    for (const auto& line : sdk::Analytics::Events().ReadLines())
        if (nlohmann::json::parse(line, nullptr, false).value("name", "") == "Level_all_start") ++starts;
    EXPECT_EQ(starts, 2u);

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

// At the level that opens Endless, Next leads to the garage (its rate popup, then the set-up
// announcing the mode) instead of the next race; the run used to wait there until it counted
// as stuck after 5 races.
TEST(RaceLoop, ARunPastAModeUnlockGoesOnFromTheGarage) {
    gamerun::DataDir dir("loop-unlock");
    Engine engine;
    LogCapture log;
    RaceLoopAutopilot* pilot = RaceLoopAutopilot::Launch(8);
    auto platform = gamerun::Boot(engine, dir.path, false);
    platform->Run(-1, 3600);

    ASSERT_TRUE(pilot->finished());
    EXPECT_TRUE(pilot->succeeded()) << "the run stopped after " << pilot->racesDone() << " races";
    EXPECT_EQ(pilot->racesDone(), 8);
    EXPECT_TRUE(log.Contains("[UIManager] ShowRate")) << "the run passed no level that leads to the garage";
    EXPECT_TRUE(log.Contains("races from level 1, now level"));
    platform->Shutdown();
}

// A full disk used to end this run with "saved" and exit 0: only the file's existence was
// checked. The save's own result decides now.
TEST(RaceLoop, ARunWhoseSavesAllFailSaysNotSavedAndFails) {
    gamerun::DataDir dir("loop-full");
    gamerun::SaveReturningPlayer(dir.path);
    Engine engine;
    LogCapture log;
    RaceLoopAutopilot* pilot = RaceLoopAutopilot::Launch(1);
    auto platform = gamerun::Boot(engine, dir.path, false);
    // From here every write to a file fails as on a full disk (EFBIG instead of ENOSPC).
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit full = saved;
    full.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &full);
    platform->Run(-1, 600);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    ASSERT_TRUE(pilot->finished());
    EXPECT_FALSE(pilot->succeeded());
    EXPECT_NE(RaceLoopAutopilot::ExitCode(), 0);
    EXPECT_TRUE(log.Contains("not saved"));
    EXPECT_FALSE(log.Contains(", saved"));
    platform->Shutdown();
}

} // namespace
