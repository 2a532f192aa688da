// The 3-2-1 countdown shows the new race's clock and distance from its first frame: it used
// to show what the last race left (or 00:00.00 on a session's first race).
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "foundation/app/GameManager.h"
#include "foundation/app/Helpers.h"
#include "foundation/ui/UIManager.h"
#include "race/core/GameRaceController.h"
#include "race/core/SelectControl.h"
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
    for (int race = 1; race <= 2; ++race) {
        SCOPED_TRACE(race);
        GameManager::Instance()->OnRace();
        std::string clock, distance, expected;
        for (int frame = 0; frame < 60 * 30 && clock.empty(); ++frame) {
            platform->Run(1);
            if (SelectControl* choice = hud->selectControlUI.get(); choice && choice->gameObject()->activeInHierarchy())
                choice->OnSelectButton();
            if (hud->levelHardOpen()) hud->OnContinueGame();
            GameObject* panel = hud->countDownPannel.get();
            if (panel && panel->activeInHierarchy()) {
                clock = hud->timerText->text();
                distance = hud->distanceText->text();
                if (auto* r = FindObjectOfType<GameRaceController>()) expected = Helpers::FormatSeconds(r->maxTime);
            }
        }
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
    platform->Shutdown();
}

} // namespace
