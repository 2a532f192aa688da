// The lose screen over real races, headless: what it shows for a time-up and a crash, what
// each paid offer grants (once), the self-leave of the modes without Home and Replay and
// its return after an offer that paid nothing, Home and Replay by mode with and without
// an ads layer, and the pause screen's Home with its event lock.
#include "engine/core/DateTime.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/pupSetting.h"
#include "engine/core/Time.h"
#include "sdk/ads/AdOverlay.h"
#include "services/ads/AdsController.h"
#include "tests/app/SetupRun.h"
#include "tests/support/AnalyticsCapture.h"

#include <cmath>

using namespace engine;
using Pelko::ADTYPE;
using Pelko::AdsController;

namespace {

class LoseFlow : public setuprun::SetupRun {
protected:
    std::string Title() const { return fail->title->text(); }
    std::string Line() const { return fail->description->text(); }
    bool Shown(const Ref<GameObject>& g) const { return g && g->activeSelf(); }
    bool Shown(Button* b) const { return b && b->gameObject()->activeSelf(); }
    void Reward(ADTYPE reason) { AdsController::instance()->OnRewardComplete.Invoke(reason); }
};

TEST_F(LoseFlow, ATimeUpOffersMoreTimeWhichAddsItsSecondsOnceAndTheRaceGoesOn) {
    ASSERT_NO_FATAL_FAILURE(BootAt(12));
    dm->_gameConfig.timeUpBuy = 7.9f;  // whole seconds only
    ASSERT_NO_FATAL_FAILURE(StartRace(ModeOption::Mission, ThemeOption::Day, false));
    AnalyticsCapture analytics;
    ASSERT_NO_FATAL_FAILURE(TimeUp());
    EXPECT_EQ(Title(), "TIME UP!");
    EXPECT_EQ(Line(), "+07 s");
    EXPECT_TRUE(Shown(fail->timeObj));
    EXPECT_FALSE(Shown(fail->riveObj));
    EXPECT_FALSE(Shown(fail->tryCarObj));
    EXPECT_TRUE(Shown(fail->adsIcon));
    // Home and Replay grow in and the screen waits for the player.
    EXPECT_TRUE(Shown(fail->homeBtn.get()) && Shown(fail->replayBtn.get()));
    EXPECT_EQ(fail->homeImage->sprite, fail->homeSprite);
    Run(4);
    EXPECT_FLOAT_EQ(fail->homeBtn->transform()->localScale().x, 1.0f);
    EXPECT_EQ(State(), UIGameState::Lose);

    float before = race()->maxTime;
    Reward(ADTYPE::ReviveCrash);  // another screen's reason
    EXPECT_EQ(State(), UIGameState::Lose);
    fail->WatchAds();
    EXPECT_TRUE(sdk::ads::AdOverlay::IsShowing());
    EXPECT_EQ(Time::timeScale(), 0);
    ASSERT_TRUE(RunUntil([&] { return State() == UIGameState::Ingame; }, 4)) << "the ad pays when it has run";
    Reward(ADTYPE::ReviveTimeUp);  // a second broadcast during the slide-out
    EXPECT_FLOAT_EQ(race()->maxTime, before + 7);
    ASSERT_EQ(analytics.Count("Level_all_revive"), 1u);
    EXPECT_EQ(analytics.Named("Level_all_revive")[0].Get("fail_type"), "Timeup");
    EXPECT_TRUE(RunUntil([&] { return race()->_isRacing; }, 6));
}

TEST_F(LoseFlow, ACrashOffersARevivePaidByItsOwnReasonAndAFreeReviveIsTakenOnceWithoutAnAd) {
    ASSERT_NO_FATAL_FAILURE(BootAt(12));
    ASSERT_NO_FATAL_FAILURE(StartRace(ModeOption::Mission, ThemeOption::Sunset, true));
    ASSERT_NO_FATAL_FAILURE(Crash());
    EXPECT_EQ(Title(), "CRASH!");
    EXPECT_EQ(Line(), "REVIVE");
    EXPECT_TRUE(Shown(fail->riveObj));
    EXPECT_FALSE(Shown(fail->timeObj));
    EXPECT_EQ(fail->currentType, ADTYPE::ReviveCrash);
    Reward(ADTYPE::ReviveTimeUp);
    EXPECT_EQ(State(), UIGameState::Lose);

    // The same loss offered free: no ad mark, and taps during the slide-out revive once.
    LogCapture log;
    AnalyticsCapture analytics;
    fail->SetLostType(LoseType::Crash, ModeOption::Mission, true);
    EXPECT_FALSE(Shown(fail->adsIcon));
    fail->WatchAds();
    fail->WatchAds();
    Reward(ADTYPE::ReviveCrash);
    EXPECT_EQ(State(), UIGameState::Ingame);
    EXPECT_EQ(analytics.Count("Level_all_revive"), 1u);
    EXPECT_FALSE(log.Contains("revive asked for while one runs"));
    EXPECT_TRUE(RunUntil([&] { return race()->_isRacing; }, 8)) << "the revived race goes on";

    // A time-up passed as free still needs its ad: the free revive is for crashes only.
    fail->SetLostType(LoseType::Timeup, ModeOption::Mission, true);
    EXPECT_FALSE(fail->reviveFree);
    EXPECT_TRUE(Shown(fail->adsIcon));
}

TEST_F(LoseFlow, EndlessLeavesByItselfAfterFourSecondsAndAgainAfterAnOfferThatPaidNothing) {
    ASSERT_NO_FATAL_FAILURE(BootAt(12));
    ASSERT_NO_FATAL_FAILURE(StartRace(ModeOption::Endless, ThemeOption::Night, false));
    ASSERT_NO_FATAL_FAILURE(Crash());
    EXPECT_FALSE(Shown(fail->homeBtn.get()));
    EXPECT_FALSE(Shown(fail->replayBtn.get()));
    EXPECT_EQ(fail->homeImage->sprite, fail->nextSprite);
    EXPECT_TRUE(fail->autoLeavePending());
    // The offer stops the wait while its ad runs...
    Run(2.0f);
    fail->WatchAds();
    ASSERT_TRUE(sdk::ads::AdOverlay::IsShowing());
    EXPECT_FALSE(fail->autoLeavePending());
    Run(1.0f);
    // ...and an ad closed before it paid gives the way out back, from the start.
    ASSERT_TRUE(sdk::ads::AdOverlay::instance()->Close());
    ASSERT_TRUE(RunUntil([&] { return fail->autoLeavePending(); }, 1));
    Run(3.0f);
    EXPECT_EQ(State(), UIGameState::Lose);
    EXPECT_EQ(fail->_currentLoseType, LoseType::Crash);

    // With rewarded ads switched off the offer answers at once, and the wait starts over too.
    dm->_gameConfig.UseAdmobReward = false;
    fail->SetLostType(LoseType::Crash, ModeOption::Endless, false);
    fail->WatchAds();
    EXPECT_TRUE(fail->autoLeavePending());
    // The run is paid as a finished Endless run.
    EXPECT_TRUE(RunUntil([&] { return State() == UIGameState::Complete; }, 4.5f));
    EXPECT_FALSE(sdk::ads::AdOverlay::IsShowing());
}

TEST_F(LoseFlow, HomeAndReplayTakeTheModesWayOutAlsoWithoutAnAdsLayer) {
    ASSERT_NO_FATAL_FAILURE(BootAt(12));
    // Dual: the duel ends as lost by a crash, with its result screen at once.
    ASSERT_NO_FATAL_FAILURE(StartRace(ModeOption::Dual, ThemeOption::Fog, false));
    fail->SetLostType(LoseType::Timeup, ModeOption::Dual, false);
    ui->SetUIActive(UIGameState::Lose);
    Run(1);
    EXPECT_FALSE(Shown(fail->homeBtn.get()));
    EXPECT_TRUE(RunUntil([&] { return State() == UIGameState::Complete; }, 6));

    gm->LoadCarGarage();  // what the result screen's Home does
    ASSERT_TRUE(RunUntil([&] { return !gm->_isOnRace && SceneManager::GetActiveScene().name() == "gara"; }, 10));
    Run(1);

    // Mission: Replay with no ads layer at all still races again.
    ASSERT_NO_FATAL_FAILURE(StartRace(ModeOption::Mission, ThemeOption::Day, false));
    ASSERT_NO_FATAL_FAILURE(TimeUp());
    DestroyImmediate(AdsController::instance()->gameObject());
    ASSERT_EQ(AdsController::instance(), nullptr);
    unsigned serial = gm->raceSerial();
    fail->OnReplay();
    fail->BackToHome();  // one way out per loss
    EXPECT_GT(gm->raceSerial(), serial);
    EXPECT_TRUE(gm->_isOnRace);
    ASSERT_NO_FATAL_FAILURE(RunToLive());
    // And Home goes to the garage.
    ASSERT_NO_FATAL_FAILURE(TimeUp());
    fail->BackToHome();
    EXPECT_TRUE(RunUntil([&] { return State() == UIGameState::Garage && !gm->_isOnRace; }, 10));
}

TEST_F(LoseFlow, HomeFromThePauseScreenLocksTheEventForThreeMinutesOnlyInAnEventRace) {
    ASSERT_NO_FATAL_FAILURE(BootAt(12));
    ASSERT_NO_FATAL_FAILURE(StartRace(ModeOption::Mission, ThemeOption::Day, false));
    dm->canPlayEvent = true;
    UIIngameController::Instance()->OnPauseClick();
    EXPECT_EQ(State(), UIGameState::Setting);
    EXPECT_TRUE(ui->Settings->inGame);
    ui->Settings->BackToHome();
    ASSERT_TRUE(RunUntil([&] { return State() == UIGameState::Garage; }, 10));
    EXPECT_TRUE(dm->canPlayEvent);
    EXPECT_EQ(dm->_gameData.lastLoseEvent, DateTime::MinValue);

    int streak = dm->levelResultDatas->eventResult ? dm->levelResultDatas->eventResult->winStreak() : 0;
    gm->OnRaceEvent(dm->CurrentCar());
    ASSERT_NO_FATAL_FAILURE(RunToLive());
    UIIngameController::Instance()->OnPauseClick();
    DateTime before = DateTime::Now();
    ui->Settings->BackToHome();
    EXPECT_FALSE(dm->canPlayEvent);
    double minutes = (dm->_gameData.lastLoseEvent - before).TotalMinutes();
    EXPECT_NEAR(minutes, 3.0, 0.05);
    // Leaving by pause is no lost race: the event's streak stays.
    int after = dm->levelResultDatas->eventResult ? dm->levelResultDatas->eventResult->winStreak() : 0;
    EXPECT_EQ(after, streak);
    EXPECT_TRUE(RunUntil([&] { return State() == UIGameState::Event && !gm->_isOnRace; }, 10));
}

} // namespace
