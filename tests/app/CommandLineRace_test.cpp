// `--race MODE:LEVEL` without the autopilot plays the race the way the game does: boot to
// the garage, the race with its HUD, its result or lose screen, and Home back to the
// garage, with the player's own progress where it was.
#include "engine/core/Log.h"
#include "foundation/app/GameManager.h"
#include "foundation/data/DataManager.h"
#include "foundation/ui/UIManager.h"
#include "race/core/SelectControl.h"
#include "race/core/UIIngameController.h"
#include "scenes/CommandLineRace.h"
#include "screens/pupComplete.h"
#include "screens/pupFail.h"
#include "tests/app/GameRun.h"

using namespace engine;

namespace {

TEST(CommandLineRace, BootsThroughTheGarageIntoTheRaceAndEndsBackThereWithTheProgressKept) {
    gamerun::DataDir dir("cli-race");
    GameData returning;
    returning.currentLevel = 7;
    gamerun::SaveReturningPlayer(dir.path, returning);
    Engine engine;
    LogCapture log;
    RaceSceneLauncher::RaceRequest request;
    request.mode = ModeOption::Mission;
    request.level = 2;
    CommandLineRace::Launch(request);
    auto platform = gamerun::Boot(engine, dir.path, false);
    ASSERT_TRUE(gamerun::RunToGarage(*platform, 0.5f, 0.5f));

    // Straight into level 2, with the HUD up.
    UIManager* ui = UIManager::Instance();
    for (int i = 0; i < 60 && ui->lastStateActive != UIGameState::Ingame; ++i) platform->Run(-1, 0.5f);
    ASSERT_EQ(ui->lastStateActive, UIGameState::Ingame);
    EXPECT_EQ(DataManager::Instance()->_gameData.currentLevel, 2) << "the asked level is raced";
    EXPECT_EQ(GameManager::Instance()->currentMode, ModeOption::Mission);
    ASSERT_NE(UIIngameController::Instance(), nullptr);
    EXPECT_TRUE(UIIngameController::Instance()->gameObject()->activeInHierarchy());

    // The race ends on its result or lose screen; the player goes home.
    auto ended = [&] { return ui->lastStateActive == UIGameState::Complete || ui->lastStateActive == UIGameState::Lose; };
    UIIngameController* hud = UIIngameController::Instance();
    for (int i = 0; i < 240 && !ended(); ++i) {
        platform->Run(-1, 0.5f);
        // The player answers what the race asks: the steering choice, the level-hard offer.
        if (SelectControl* choice = hud->selectControlUI.get(); choice && choice->gameObject()->activeInHierarchy())
            choice->OnSelectButton();
        if (hud->levelHardOpen()) hud->OnContinueGame();
    }
    ASSERT_TRUE(ended()) << "still in state " << static_cast<int>(ui->lastStateActive);
    platform->Run(-1, 2.0f);
    if (ui->lastStateActive == UIGameState::Complete) ui->Complete->OnHomeClick();
    else ui->Fail->BackToHome();
    for (int i = 0; i < 40 && ui->lastStateActive != UIGameState::Garage; ++i) platform->Run(-1, 0.5f);
    ASSERT_EQ(ui->lastStateActive, UIGameState::Garage);
    platform->Run(-1, 1.0f);
    EXPECT_TRUE(log.Contains("[CommandLineRace] back in the garage"));
    EXPECT_EQ(DataManager::Instance()->_gameData.currentLevel, 7) << "the player's own progress is kept";
    EXPECT_EQ(FindObjectOfType<CommandLineRace>(), nullptr);
    platform->Shutdown();
}

} // namespace
