// The start-up side of the app-flow manager: the daily-login branches, the event window,
// the event-loss cooldown and the once-per-run consent retry.
#include "foundation/app/GameManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Device.h"
#include "foundation/data/DataManager.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/popupBase.h"
#include "screens/PupAge.h"
#include "screens/PupGacha.h"
#include "screens/UIDailyRewardListView.h"
#include "screens/pupSelectLanguage.h"
#include "screens/PupGacha.h"
#include "screens/UIDailyRewardListView.h"
#include "services/consent/UMP.h"

#include <gtest/gtest.h>
#include <vector>

using namespace engine;

namespace {

// The manager without its start-up sequence: these tests drive its parts themselves.
struct QuietGameManager : GameManager {
    // Left empty so that frames run by a test do not start the real start-up sequence over the
    // state that the fixture set by hand.
    void Start() override {}
};

// Noon UTC is the default. Logins and the clock override use Utc, the event times are made with
// Local. An impossible date fails the test but still returns a default value, because EXPECT does
// not stop the caller.
DateTime At(int y, int mo, int d, int h = 12, int mi = 0, DateTimeKind kind = DateTimeKind::Utc) {
    DateTime out;
    EXPECT_TRUE(DateTime::TryCreate(y, mo, d, h, mi, 0, kind, out));
    return out;
}

class GameManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With a zero offset a Local time and a Utc time read the same, so the event bounds can be
        // compared with the overridden UTC clock whatever the machine's time zone is.
        Clock::SetLocalOffsetOverride(TimeSpan::Zero);
        Clock::SetUtcNowOverride(At(2026, 3, 10));
        // Offline by default, so the consent retry stays out of the way until a test makes the
        // network reachable.
        Device::SetReachabilityOverride(NetworkReachability::NotReachable);
        dm = GameObject::Create("DataManager")->AddComponent<DataManager>();
        dm->isLoaded = true;
        // Event rungs left to race, so the window is not closed by a finished ladder.
        dm->_gameData.currentLevelEvent = 0;
        ui = GameObject::Create("UIManager")->AddComponent<UIManager>();
        ui->dailyRewardUI = GameObject::Create("daily")->AddComponent<UIDailyRewardListView>();
        ui->spinUI = GameObject::Create("spin")->AddComponent<PupGacha>();
        gm = GameObject::Create("GameManager")->AddComponent<QuietGameManager>();
        gm->dataManager = dm;
        gm->_uiManager = ui;
    }
    // The clock and reachability overrides are static and outlive the fixture, so they are given
    // back here or the next test would run on this one's date.
    void TearDown() override {
        Clock::ResetOverrides();
        Device::SetReachabilityOverride(std::nullopt);
    }
    Engine engine;
    DataManager* dm = nullptr;
    UIManager* ui = nullptr;
    GameManager* gm = nullptr;
};

// The choice goes by calendar day and not by hours passed: a login at 23:00 on 9 March is only 13
// hours before the fixture's noon, yet it counts as the next day and earns a free spin. With 7
// rewards, day 8 has no row left, so the spin popup comes up instead, still with the free spin.
// The stored day moves from 0 to 1 on the first run and is otherwise left alone by this call.
TEST_F(GameManagerTest, DailyLoginTable) {
    dm->dailyRewardData.rewards.resize(7);
    struct Case {
        int dayLogin;
        DateTime lastLogin;
        const char* shown;
        int freeSpinAfter;
        int dayLoginAfter;
    } cases[] = {
        {0, At(2026, 3, 10), "ShowDailyLogin", 0, 1},  // first run
        {3, At(2026, 3, 10, 1), "ShowSpinPopup", 0, 3},  // same UTC day
        {3, At(2026, 3, 9, 23), "ShowDailyLogin", 1, 3},  // next day
        {8, At(2026, 3, 1), "ShowSpinPopup", 1, 8},  // past the end of the table
    };
    for (const auto& c : cases) {
        LogCapture log;
        dm->_gameData.dayLogin = c.dayLogin;
        dm->_gameData.lastLogin = c.lastLogin;
        dm->_gameData.freeSpin = 0;
        gm->useSuggestion = true;
        gm->CheckDailyLogin();
        EXPECT_TRUE(log.Contains(c.shown)) << c.dayLogin;
        EXPECT_EQ(dm->_gameData.freeSpin, c.freeSpinAfter) << c.dayLogin;
        EXPECT_EQ(dm->_gameData.dayLogin, c.dayLoginAfter) << c.dayLogin;
        // Only the first run switches the suggestion off; it was set to true before the call in
        // each case.
        EXPECT_EQ(gm->useSuggestion, c.dayLogin != 0);
        // Either popup may be open by now, and both are shared by the cases, so both are closed
        // before the next one.
        ui->dailyRewardUI->Hide();
        ui->spinUI->Hide();
    }
}

TEST_F(GameManagerTest, FirstRunChoicesComeBeforeTheGarage) {
    ui->pupSelectLanguage = GameObject::Create("lang")->AddComponent<pupSelectLanguage>();
    ui->pupSelectAge = GameObject::Create("age")->AddComponent<PupAge>();
    struct Case {
        bool lang, age;
        const char* shown;
    } cases[] = {{false, false, "ShowLanguePopup"}, {false, true, "ShowLanguePopup"}, {true, false, "ShowChooseAgePopup"},
                 {true, true, "SetUIActive Garage"}};
    for (const auto& c : cases) {
        LogCapture log;
        // The case before ended in Garage; without this reset the check that a popup holds the
        // garage back would see that old state.
        ui->lastStateActive = UIGameState::NONE;
        dm->_gameData.chooseLang = c.lang;
        dm->_gameData.chooseAge = c.age;
        // Day 1 with a login of this moment is the same-day branch, which leads to the spin popup
        // and not to the daily list. That is why the spin popup is the one hidden at the end of
        // the case.
        dm->_gameData.dayLogin = 1;
        dm->_gameData.lastLogin = DateTime::UtcNow();
        gm->StartUIStup();
        EXPECT_TRUE(log.Contains(c.shown)) << c.lang << c.age;
        bool garageNow = c.lang && c.age;
        EXPECT_EQ(ui->lastStateActive == UIGameState::Garage, garageNow);
        // Closing the popup leads to the Garage state.
        if (!garageNow) {
            // Language is asked first, so it is the open popup whenever no language was chosen.
            // With neither choice made, closing it alone is expected to reach the garage, without
            // the age popup in between.
            popupBase* open = c.lang ? static_cast<popupBase*>(ui->pupSelectAge.get()) : ui->pupSelectLanguage.get();
            open->Hide();
        }
        EXPECT_EQ(ui->lastStateActive, UIGameState::Garage);
        ui->spinUI->Hide();
    }
}

TEST_F(GameManagerTest, EventWindowReportsTheFullLengthOnTheSwitchingFrame) {
    std::vector<std::pair<bool, TimeSpan>> calls;
    gm->_onUpdateEventTimer += [&](bool changed, TimeSpan left) { calls.emplace_back(changed, left); };
    // The window opens one second after the fixture's noon and closes at noon two days later,
    // which makes it 47:59:59 long.
    dm->_gameConfig.startEventTimer = At(2026, 3, 10, 12, 0, DateTimeKind::Local) + TimeSpan::FromSeconds(1);
    dm->_gameConfig.eventEndTimer = At(2026, 3, 12, 12, 0, DateTimeKind::Local);
    dm->currentEventStatus = EventStatus::Coming;

    gm->Update();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0].first);
    EXPECT_EQ(calls[0].second, TimeSpan::FromSeconds(1));

    // One minute past noon is 59 seconds into the window. The switching frame must still report
    // 47:59:59, and the frame after it the real remainder, 47:59:00.
    Clock::SetUtcNowOverride(At(2026, 3, 10, 12, 1));
    gm->Update();  // the window opens: the whole window's length
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[1].first);
    EXPECT_EQ(calls[1].second, dm->_gameConfig.eventEndTimer - dm->_gameConfig.startEventTimer);
    EXPECT_EQ(dm->currentEventStatus, EventStatus::Happenning);

    gm->Update();  // then the time left
    EXPECT_FALSE(calls[2].first);
    EXPECT_EQ(calls[2].second, dm->_gameConfig.eventEndTimer - At(2026, 3, 10, 12, 1, DateTimeKind::Local));

    // Exactly the end time: the closing bound already counts as ended, and the change is reported
    // with zero left.
    Clock::SetUtcNowOverride(At(2026, 3, 12, 12, 0));
    gm->Update();
    EXPECT_TRUE(calls.back().first);
    EXPECT_EQ(calls.back().second, TimeSpan::Zero);
    EXPECT_EQ(dm->currentEventStatus, EventStatus::Ended);
    size_t n = calls.size();
    gm->Update();
    EXPECT_EQ(calls.size(), n);  // Ended reports nothing
}

TEST_F(GameManagerTest, LossCooldownReportsTrueZeroOnceAndReopensPlay) {
    std::vector<std::pair<bool, TimeSpan>> calls;
    gm->_onUpdateEventLoseTimer += [&](bool done, TimeSpan left) { calls.emplace_back(done, left); };
    // A window from 1 to 20 March holds both clock values used here, so the event stays open and
    // only the cooldown changes.
    dm->_gameConfig.startEventTimer = At(2026, 3, 1, 0, 0, DateTimeKind::Local);
    dm->_gameConfig.eventEndTimer = At(2026, 3, 20, 0, 0, DateTimeKind::Local);
    dm->currentEventStatus = EventStatus::Happenning;
    dm->canPlayEvent = false;
    // The stored time lies three minutes ahead of the clock: it is the moment the cooldown ends,
    // not the moment of the loss.
    dm->_gameData.lastLoseEvent = At(2026, 3, 10, 12, 3, DateTimeKind::Local);

    gm->Update();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0].first);
    EXPECT_EQ(calls[0].second, TimeSpan::FromMinutes(3));
    Clock::SetUtcNowOverride(At(2026, 3, 10, 12, 3));
    gm->Update();
    // A second frame after the end must add no call, since play was reopened by the first.
    gm->Update();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[1].first);
    EXPECT_EQ(calls[1].second, TimeSpan::Zero);
    EXPECT_TRUE(dm->canPlayEvent);
}

TEST_F(GameManagerTest, ConsentRetryIsQueuedOnTheFirstReachableFrameAndRunsOnce) {
    GameObject::Create("UMP")->AddComponent<Pelko::UMP>();
    gm->completeInit = true;
    LogCapture log;
    // Offline frames must leave the flag down, or the retry would be used up before there is a
    // connection.
    engine.RunFrames(3);
    EXPECT_FALSE(gm->isAcceptUMP);
    EXPECT_FALSE(log.Contains("UMP "));

    Device::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    gm->Update();
    EXPECT_TRUE(gm->isAcceptUMP);
    EXPECT_FALSE(log.Contains("UMP "));  // queued, not run inline
    // Five frames let the queued work run and also call Update again; a count of one shows that
    // the raised flag keeps it from being queued twice.
    engine.RunFrames(5);
    EXPECT_EQ(log.Count("UMP UNKNOWN --> UPDATE"), 1u);
}

} // namespace
