// The lucky wheel on the virtual clock: where it stops for each award and how often the
// pointer ticks, the free spins (taken and saved at once), the Spin ad, the winnings paid
// on close, and a wheel with too few sectors.
#include "screens/PupGacha.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/ui/UICurrency.h"
#include "services/ads/AdsController.h"
#include "tests/screens/PopupFixture.h"

#include <cmath>
#include <map>

using namespace engine;
using Pelko::ADTYPE;

namespace {

class Wheel : public popupfixture::PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        ads = GameObject::Create("AdsController")->AddComponent<Pelko::AdsController>();
        wheel = ui->spinUI.get();
        wheel->InitGacha(hub_);
        ui->ShowSpinPopup(nullptr);
        Run(0.5f);
    }
    // Runs until the spin has stopped and its win card has gone.
    void FinishSpin() {
        for (int i = 0; i < 600 && wheel->_isStarted; ++i) Run(1.0f / 60);
        Run(3.5f);
    }
    Pelko::AdsController* ads = nullptr;
    PupGacha* wheel = nullptr;
};

TEST_F(Wheel, StopsOnTheAwardAfterFiveTurnsTickingOncePerSector) {
    EXPECT_FLOAT_EQ(PupGacha::SmootherStep(0), 0);
    EXPECT_FLOAT_EQ(PupGacha::SmootherStep(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(PupGacha::SmootherStep(1), 1);
    EXPECT_FLOAT_EQ(PupGacha::SmootherStep(2), 1);

    const int n = static_cast<int>(wheel->gachaData.listGacha.size());
    ASSERT_EQ(n, 8);
    ASSERT_TRUE(wheel->randomReward);
    // A seed per award, found by drawing as the wheel draws.
    std::map<int, uint64_t> seedFor;
    for (uint64_t seed = 1; seedFor.size() < 8u && seed < 1000; ++seed) {
        Random r(seed);
        seedFor.emplace(r.Range(0, n), seed);
    }
    ASSERT_EQ(seedFor.size(), 8u);

    const float width = 360.0f / static_cast<float>(n);
    for (float offset : {0.0f, 10.0f}) {
        wheel->angleOffset = offset;
        for (auto [award, seed] : seedFor) {
            SCOPED_TRACE("award " + std::to_string(award) + " offset " + std::to_string(offset));
            Random::Global().SetSeed(seed);
            const float start = wheel->_startAngle;
            const int ticksBefore = wheel->tickCount();
            wheel->TurnWheel();
            EXPECT_EQ(wheel->gachaAward, award);
            const float final = -(offset + award * width + 5 * 360.0f);
            EXPECT_FLOAT_EQ(wheel->_finalAngle, final);
            FinishSpin();
            EXPECT_FALSE(wheel->_isStarted);
            EXPECT_NEAR(wheel->wheelAngle(), final, 1e-3f);
            EXPECT_NEAR(wheel->_startAngle, std::fmod(final, 360.0f), 1e-3f);
            // The sector under the pointer moves one step at a time from the start's to the stop's.
            const float first = std::trunc(start / width), last = std::trunc(final / width);
            const int expected = static_cast<int>(std::abs(last - first)) + (first != 0 ? 1 : 0);
            EXPECT_EQ(wheel->tickCount() - ticksBefore, expected);
        }
    }
    // With the draw off every spin lands on the second sector.
    wheel->randomReward = false;
    wheel->angleOffset = 0;
    wheel->TurnWheel();
    EXPECT_EQ(wheel->gachaAward, 1);
    EXPECT_FLOAT_EQ(wheel->_finalAngle, -(45.0f + 1800.0f));
}

TEST_F(Wheel, FreeSpinsAreTakenAndSavedAtOnceThenTheAdPaysForASpin) {
    GameData& g = hub_->_gameData;
    g.freeSpin = 2;
    wheel->gameObject()->SetActive(false);  // shown again to read the free spins
    ui->ShowSpinPopup(nullptr);
    Run(0.5f);
    Text* label = wheel->spinFreeText.get();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->gameObject()->activeSelf());
    EXPECT_EQ(label->text(), "1/2");
    EXPECT_FALSE(wheel->iconVideo->activeSelf());

    wheel->OnSpin();
    wheel->OnSpin();  // a second touch in the same frame
    EXPECT_TRUE(wheel->_isStarted);
    EXPECT_EQ(g.freeSpin, 1);
    EXPECT_EQ(SavedRecord().freeSpin, 1);  // on disk before the wheel has moved
    Run(1);
    EXPECT_FALSE(wheel->TurnButton->interactable());
    wheel->OnSpin();
    EXPECT_EQ(g.freeSpin, 1);
    FinishSpin();
    EXPECT_TRUE(wheel->TurnButton->interactable());
    EXPECT_EQ(label->text(), "1/1");

    wheel->OnSpin();
    FinishSpin();
    EXPECT_EQ(g.freeSpin, 0);
    EXPECT_FALSE(label->gameObject()->activeSelf());
    EXPECT_TRUE(wheel->iconVideo->activeSelf());

    // No free spin left: the Spin ad pays for one, other rewards do not.
    wheel->OnSpin();
    Run(0.1f);
    EXPECT_FALSE(wheel->_isStarted);
    ads->OnRewardComplete.Invoke(ADTYPE::X3Gold);
    EXPECT_FALSE(wheel->_isStarted);
    ads->OnRewardComplete.Invoke(ADTYPE::Spin);
    EXPECT_TRUE(wheel->_isStarted);
    EXPECT_EQ(g.freeSpin, 0);
    FinishSpin();
    // A hidden wheel does not listen.
    wheel->OnClose();
    Run(0.6f);
    ads->OnRewardComplete.Invoke(ADTYPE::Spin);
    EXPECT_FALSE(wheel->_isStarted);
}

TEST_F(Wheel, WinningsArePaidOnCloseInOneChange) {
    GameData& g = hub_->_gameData;
    g.freeSpin = 2;
    wheel->gachaData.listGacha = {RewardModel{}, RewardModel{}};  // two sectors of 100 gold
    wheel->InitGacha(hub_);
    const int gold = g.goldCollected;
    wheel->OnSpin();
    Run(1);
    wheel->OnClose();  // ignored while the wheel turns
    EXPECT_TRUE(wheel->isShow);
    FinishSpin();
    EXPECT_EQ(g.goldCollected, gold);  // nothing paid by the award itself
    EXPECT_EQ(wheel->totalGoldCollect(), 100);
    wheel->OnSpin();
    FinishSpin();
    EXPECT_EQ(wheel->totalGoldCollect(), 200);
    EXPECT_EQ(wheel->currencyUI->currentGold(), 200);
    LogCapture log;
    wheel->OnClose();
    wheel->OnClose();
    Run(0.6f);
    EXPECT_EQ(g.goldCollected, gold + 200);
    EXPECT_EQ(SavedRecord().goldCollected, gold + 200);
    EXPECT_EQ(wheel->totalGoldCollect(), 0);
    EXPECT_EQ(wheel->currencyUI->currentGold(), 0);
}

TEST_F(Wheel, FewerThanTwoSectorsKeepTheSpinOff) {
    for (size_t count : {0u, 1u}) {
        SCOPED_TRACE(count);
        hub_->_gameData.freeSpin = 1;
        wheel->gachaData.listGacha.assign(count, RewardModel{});
        LogCapture log;
        wheel->InitGacha(hub_);
        EXPECT_EQ(log.Count("[PupGacha] the wheel needs at least two sectors"), 1u);
        EXPECT_FALSE(wheel->canSpin());
        Run(0.1f);
        EXPECT_FALSE(wheel->TurnButton->interactable());
        wheel->OnSpin();
        wheel->TurnWheel();
        Run(0.5f);
        EXPECT_FALSE(wheel->_isStarted);
        EXPECT_EQ(hub_->_gameData.freeSpin, 1);
    }
}

} // namespace
