// The 3-2-1 countdown shows the new race's clock, distance, progress and points from its
// first frame: it used to show what the last race left (or 00:00.00 on a session's first
// race), also after Next on the result screen of a won race.
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/app/GameManager.h"
#include "foundation/app/Helpers.h"
#include "foundation/ui/UIManager.h"
#include "race/core/GameController.h"
#include "race/core/GameRaceController.h"
#include "race/core/SelectControl.h"
#include "race/core/UICombo.h"
#include "race/core/UIIngameController.h"
#include "screens/pupComplete.h"
#include "screens/pupFail.h"
#include "tests/app/GameRun.h"

using namespace engine;

namespace {

TEST(Countdown, ShowsTheNewRacesClockAndDistanceFromItsFirstFrame) {
    gamerun::DataDir dir("countdown");
    gamerun::SaveReturningPlayer(dir.path);
    Engine engine;
    auto platform = gamerun::Boot(engine, dir.path, false);
    ASSERT_TRUE(gamerun::RunToGarage(*platform, 0.5f, 3.0f));
    UIManager* ui = UIManager::Instance();
    UIIngameController* hud = FindObjectOfType<UIIngameController>(true);
    ASSERT_NE(hud, nullptr);
    // What the HUD shows on the countdown's first frame, and the clock the race starts from.
    struct Shown {
        std::string clock, distance, points, expected;
        float progress = -1;
    };
    auto firstCountdownFrame = [&] {
        Shown shown;
        for (int frame = 0; frame < 60 * 30 && shown.clock.empty(); ++frame) {
            platform->Run(1);
            if (SelectControl* choice = hud->selectControlUI.get(); choice && choice->gameObject()->activeInHierarchy())
                choice->OnSelectButton();
            if (hud->levelHardOpen()) hud->OnContinueGame();
            GameObject* panel = hud->countDownPannel.get();
            if (panel && panel->activeInHierarchy()) {
                shown.clock = hud->timerText->text();
                shown.distance = hud->distanceText->text();
                shown.points = hud->uiCombo->pointText->text();
                shown.progress = hud->progressSlider->value();
                if (auto* r = FindObjectOfType<GameRaceController>()) shown.expected = Helpers::FormatSeconds(r->maxTime);
            }
        }
        return shown;
    };
    for (int race = 1; race <= 2; ++race) {
        SCOPED_TRACE(race);
        GameManager::Instance()->OnRace();
        const Shown shown = firstCountdownFrame();
        const std::string& clock = shown.clock;
        const std::string &distance = shown.distance, &expected = shown.expected;
        ASSERT_FALSE(clock.empty()) << "no countdown seen";
        EXPECT_EQ(expected, clock);
        EXPECT_NE("00:00.00", clock);
        EXPECT_EQ(Helpers::FormatDistance(0.0f), distance);
        // Play the race out and come home for the next one.
        auto ended = [&] { return ui->lastStateActive == UIGameState::Complete || ui->lastStateActive == UIGameState::Lose; };
        for (int i = 0; i < 240 && !ended(); ++i) platform->Run(-1, 0.5f);
        ASSERT_TRUE(ended());
        platform->Run(-1, 2.0f);
        if (ui->lastStateActive == UIGameState::Complete) ui->Complete->OnHomeClick();
        else ui->Fail->BackToHome();
        for (int i = 0; i < 40 && ui->lastStateActive != UIGameState::Garage; ++i) platform->Run(-1, 0.5f);
        platform->Run(-1, 2.0f);
    }

    // A race won some way down the road with points scored, then Next from its result screen.
    GameManager::Instance()->OnRace();
    ASSERT_FALSE(firstCountdownFrame().clock.empty());
    auto live = [] {
        GameController* game = GameController::Instance();
        return game && game->raceController && game->raceController->_isRacing;
    };
    for (int i = 0; i < 60 * 30 && !live(); ++i) platform->Run(1);
    ASSERT_TRUE(live());
    platform->Run(-1, 4.0f);
    GameController::Instance()->GaintPoint(5, true);  // a near miss
    platform->Run(-1, 0.5f);
    const std::string wonAt = hud->distanceText->text(), wonPoints = hud->uiCombo->pointText->text();
    ASSERT_NE(Helpers::FormatDistance(0.0f), wonAt) << "the won race left road behind it";
    ASSERT_NE("0", wonPoints) << "and points on the HUD";
    GameController::Instance()->OnCompleteTrigger();
    for (int i = 0; i < 40 && ui->lastStateActive != UIGameState::Complete; ++i) platform->Run(-1, 0.5f);
    ASSERT_EQ(ui->lastStateActive, UIGameState::Complete);
    platform->Run(-1, 3.0f);
    ui->Complete->OnNextClick();
    const Shown next = firstCountdownFrame();
    ASSERT_FALSE(next.clock.empty()) << "no countdown seen after Next";
    EXPECT_EQ(next.expected, next.clock);
    EXPECT_EQ(Helpers::FormatDistance(0.0f), next.distance) << "the won race ended at " << wonAt;
    EXPECT_EQ("0", next.points) << "the won race ended on " << wonPoints;
    EXPECT_EQ(0.0f, next.progress);
    platform->Shutdown();
}

} // namespace
