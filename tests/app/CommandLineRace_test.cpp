// `--race MODE:LEVEL` without the autopilot plays the race the way the game does: boot to
// the garage, the race with its HUD, its result or lose screen, and Home back to the
// garage, with the player's own progress where it was. In a window (Xvfb in CI), `--race
// endless:1` is played with the keyboard and the mouse to its result screen and home.
#include "engine/core/Log.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "foundation/app/GameManager.h"
#include "foundation/data/DataManager.h"
#include "foundation/ui/UIManager.h"
#include "race/core/SelectControl.h"
#include "race/core/UIIngameController.h"
#include "scenes/CommandLineRace.h"
#include "screens/pupComplete.h"
#include "screens/pupFail.h"
#include "tests/app/GameRun.h"
#include "tests/app/WindowFit.h"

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

// A click at the middle of a button once it has grown in (the screens pop their buttons in).
void ClickWhenUp(Platform& platform, Button* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(gamerun::StepUntil(platform, [&] { return windowfit::Landed(button) && button->interactable(); }, 60))
        << button->gameObject()->name() << " never came up";
    const Rect r = RectTransform::Of(button->transform())->WorldRect();
    gamerun::ClickAt(platform, {r.x + 0.5f * r.width, r.y + 0.5f * r.height});
}

TEST(CommandLineRace, AnEndlessRunInAWindowEndsOnItsResultScreenAndHomeIsTheGarage) {
    gamerun::DataDir dir("cli-endless");
    gamerun::SaveReturningPlayer(dir.path);
    Engine engine;
    LogCapture log;
    RaceSceneLauncher::RaceRequest request;
    request.mode = ModeOption::Endless;
    request.level = 1;
    CommandLineRace::Launch(request);
    auto platform = gamerun::BootWindowOrSkip(engine, dir.path, 1280, 720);
    if (!platform) return;
    ASSERT_TRUE(gamerun::RunToGarage(*platform, 0.5f, 0.5f));
    UIManager* ui = UIManager::Instance();
    auto state = [&](UIGameState s) { return [ui, s] { return ui->lastStateActive == s; }; };
    ASSERT_TRUE(windowfit::RunUntil(*platform, state(UIGameState::Ingame), 120));
    EXPECT_EQ(GameManager::Instance()->currentMode, ModeOption::Endless);
    UIIngameController* hud = UIIngameController::Instance();
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(windowfit::RunUntil(*platform, [&] {
        if (SelectControl* choice = hud->selectControlUI.get(); choice && choice->gameObject()->activeInHierarchy())
            choice->OnSelectButton();
        return hud->isRacing;
    }, 120)) << "the run's countdown ended";
    EXPECT_TRUE(hud->inputPannel->activeInHierarchy()) << "the race buttons are up";

    // Flat out down one lane until a car ahead ends the run: no free revive in Endless.
    InputInjector::PressKey(KeyCode::W);
    // Game time in whole frames from here on: a slow machine reaches the same point later in
    // real time instead of running out of it while the lose screen counts down.
    const bool lost = gamerun::StepUntil(*platform, state(UIGameState::Lose), 300);
    InputInjector::ReleaseKey(KeyCode::W);
    ASSERT_TRUE(lost) << "the run never crashed; state " << static_cast<int>(ui->lastStateActive);
    // A run's lose screen hands the run in by itself: its result screen, then Home.
    ASSERT_TRUE(gamerun::StepUntil(*platform, state(UIGameState::Complete), 60))
        << "the run's result screen; the lose screen " << (ui->Fail->isShow ? "still up" : "gone");
    ASSERT_NO_FATAL_FAILURE(ClickWhenUp(*platform, ui->Complete->homeBtn.get()));
    ASSERT_TRUE(gamerun::StepUntil(*platform, state(UIGameState::Garage), 60));
    ASSERT_TRUE(gamerun::StepUntil(*platform, [&] { return FindObjectOfType<CommandLineRace>() == nullptr; }, 10));
    EXPECT_TRUE(log.Contains("[CommandLineRace] Endless level 1 from the garage"));
    EXPECT_TRUE(log.Contains("[CommandLineRace] back in the garage"));
    EXPECT_TRUE(log.Contains("[GameRaceController] OnCompleteEndless"));
    platform->Shutdown();
}

} // namespace
