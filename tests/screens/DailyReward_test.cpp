// The daily-reward list over the start-up's daily check: a week of logins by a moved UTC
// clock, what each day pays, the double tap and the empty table.
#include "screens/UIDailyRewardListView.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "screens/PupGacha.h"
#include "screens/UIDailyRewardItem.h"
#include "tests/screens/PopupFixture.h"

using namespace engine;
using popupfixture::Utc;

namespace {

class DailyReward : public popupfixture::PopupTest {
protected:
    UIDailyRewardListView* daily() { return ui->dailyRewardUI.get(); }
    std::vector<ClampType> States() {
        std::vector<ClampType> out;
        for (auto& t : daily()->uiList) out.push_back(t->clampType);
        return out;
    }
    // Whichever popup the daily check opens, answered and closed.
    std::string Login(DateTime now) {
        Clock::SetUtcNowOverride(now);
        gm->CheckDailyLogin();
        Run(0.5f);
        if (daily()->isShow) return "daily";
        if (ui->spinUI->isShow) {
            ui->spinUI->OnClose();
            Run(0.5f);
            return "wheel";
        }
        return "none";
    }
};

TEST_F(DailyReward, AWeekOfLoginsByCalendarDayInUtc) {
    GameData& g = hub_->_gameData;
    ASSERT_EQ(g.dayLogin, 0);  // a first run
    const auto& table = hub_->dailyRewardData.rewards;
    ASSERT_EQ(table.size(), 7u);
    const ClampType C = ClampType::CANCLAMP, D = ClampType::CLAMPED, L = ClampType::LOCK;

    struct Step {
        DateTime now;
        const char* shown;
        int dueDay;  // the tile claimed, 0 for none
    } steps[] = {
        {Utc(2026, 3, 10, 23, 59), "daily", 1},   // first run, a minute before midnight
        {Utc(2026, 3, 11, 0, 0), "daily", 2},     // next calendar day, one minute later
        {Utc(2026, 3, 11, 18, 0), "wheel", 0},    // the same day again
        {Utc(2026, 3, 13, 9, 0), "daily", 3},     // a day skipped: the count goes on
        {Utc(2026, 3, 12, 9, 0), "wheel", 0},     // the clock set back a day
        {Utc(2026, 3, 14, 9, 0), "daily", 4},
        {Utc(2026, 3, 15, 9, 0), "daily", 5},
        {Utc(2026, 3, 16, 9, 0), "daily", 6},
        {Utc(2026, 3, 17, 9, 0), "daily", 7},     // the car
        {Utc(2026, 3, 18, 9, 0), "wheel", 0},     // past the last day
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.now.ToString());
        const int gold = g.goldCollected, diamonds = g.diamondCollected, nitro = g.nitroCollected;
        const int dayBefore = g.dayLogin;
        ASSERT_EQ(Login(s.now), s.shown);
        if (!s.dueDay) {
            EXPECT_EQ(g.dayLogin, dayBefore);
            continue;
        }
        // Days before the due one claimed, the due one claimable, the rest locked.
        std::vector<ClampType> expected;
        for (int day = 1; day <= 7; ++day) expected.push_back(day < s.dueDay ? D : day == s.dueDay ? C : L);
        EXPECT_EQ(States(), expected);
        const DailyRewardItem& due = table[static_cast<size_t>(s.dueDay - 1)];
        daily()->OnClaim();
        Run(0.6f);
        EXPECT_FALSE(daily()->gameObject()->activeSelf());
        EXPECT_EQ(g.dayLogin, s.dueDay + 1);
        EXPECT_EQ(g.lastLogin, s.now);
        EXPECT_EQ(g.lastLogin.Kind(), DateTimeKind::Utc);
        // Paid exactly the day's reward, and saved.
        GameData saved = SavedRecord();
        EXPECT_EQ(saved.dayLogin, s.dueDay + 1);
        switch (due.Type) {
            case DailyRewardType::GOLD: EXPECT_EQ(g.goldCollected, gold + due.amount); break;
            case DailyRewardType::DIAMOND: EXPECT_EQ(g.diamondCollected, diamonds + due.amount); break;
            case DailyRewardType::NITRO: EXPECT_EQ(g.nitroCollected, nitro + due.amount); break;
            case DailyRewardType::NEWCAR: {
                CarModel& car = hub_->carDatas.listCars[static_cast<size_t>(due.amount - 1)];
                EXPECT_TRUE(car.isOwner);
                EXPECT_EQ(hub_->CurrentCar(), &car);
                EXPECT_EQ(g.goldCollected, gold);
                break;
            }
        }
        EXPECT_EQ(saved.goldCollected, g.goldCollected);
        EXPECT_EQ(saved.diamondCollected, g.diamondCollected);
        EXPECT_EQ(saved.nitroCollected, g.nitroCollected);
    }
    EXPECT_EQ(g.dayLogin, 8);
}

TEST_F(DailyReward, ASecondTapWhileClosingPaysNothing) {
    hub_->_gameData.dayLogin = 1;
    hub_->_gameData.lastLogin = Utc(2026, 3, 9);
    const int gold = hub_->_gameData.goldCollected;
    ASSERT_EQ(Login(Utc(2026, 3, 10)), "daily");
    Button* claim = daily()->claimButton.get();
    ASSERT_NE(claim, nullptr);
    claim->Press();
    claim->Press();  // the same frame
    Run(0.2f);
    claim->Press();  // during the slide out
    Run(0.6f);
    EXPECT_EQ(hub_->_gameData.dayLogin, 2);
    EXPECT_EQ(hub_->_gameData.goldCollected, gold + hub_->dailyRewardData.rewards[0].amount);
}

TEST_F(DailyReward, UnknownCarAndEmptyTablePayNothing) {
    GameData& g = hub_->_gameData;
    {
        // A car day whose car is not in the catalogue: the day still advances.
        hub_->dailyRewardData.rewards = {{"Day 1", 1, DailyRewardType::NEWCAR, 99, ""}};
        g.dayLogin = 1;
        std::vector<bool> owned;
        for (auto& c : hub_->carDatas.listCars) owned.push_back(c.isOwner);
        LogCapture log;
        daily()->Init(hub_);
        daily()->Show();
        Run(0.5f);
        daily()->OnClaim();
        Run(0.6f);
        EXPECT_EQ(g.dayLogin, 2);
        EXPECT_TRUE(log.Contains("not in the catalogue"));
        std::vector<bool> after;
        for (auto& c : hub_->carDatas.listCars) after.push_back(c.isOwner);
        EXPECT_EQ(after, owned);
    }
    {
        // No table at all on a first run: Claim closes, pays nothing, logs.
        hub_->dailyRewardData.rewards.clear();
        g.dayLogin = 0;
        const int gold = g.goldCollected;
        LogCapture log;
        ASSERT_EQ(Login(Utc(2026, 3, 10)), "daily");
        EXPECT_TRUE(daily()->uiList.empty());
        daily()->OnClaim();
        Run(0.6f);
        EXPECT_FALSE(daily()->gameObject()->activeSelf());
        EXPECT_EQ(g.dayLogin, 1);
        EXPECT_EQ(g.goldCollected, gold);
        EXPECT_EQ(log.Count("[UIDailyRewardListView] no reward is due today"), 1u);
    }
}

} // namespace
