// The garage's car list on the shipped catalogue: one cell per car with its lock, every
// way of unlocking a car, browsing a car that is not usable, and the watched-ad unlock.
#include "CarListFixture.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
using namespace carlisttest;

namespace {

TEST_F(CarListTest, OneCellPerCarLockedUnlessUsableWithThePlayersCarSelected) {
    ASSERT_EQ(list->cells().size(), hub_->carDatas.listCars.size());
    for (int id = 1; id <= static_cast<int>(list->cells().size()); ++id) {
        SCOPED_TRACE(car(id)->name);
        EXPECT_EQ(cell(id)->carData(), car(id));
        EXPECT_EQ(Shown(cell(id)->carLock), !car(id)->canUse());
    }
    EXPECT_EQ(list->currentCell(), cell(Sparrow));
    EXPECT_TRUE(Shown(cell(Sparrow)->bgChoose));
    EXPECT_FALSE(Shown(cell(Marlin)->bgChoose));
    EXPECT_EQ(garage->carInfor->name->text(), "Sparrow");
}

TEST_F(CarListTest, EachUnlockTypeBuysOrAnswersAsItShould) {
    struct Case {
        const char* what;
        int id;
        int gold, diamonds, level;
        bool owned;         // after Buy
        int gold_, diamonds_;
        int currentIndex;   // saved current car after Buy
        const char* toast;  // or ""
    };
    const Case cases[] = {
        {"gold, one short", Marlin, 3999, 0, 1, false, 3999, 0, Sparrow, ""},
        {"gold, exact", Marlin, 4000, 0, 1, true, 0, 0, Marlin, ""},
        {"diamonds, one short", Tempest, 0, 149, 1, false, 0, 149, Sparrow, ""},
        {"diamonds, exact", Tempest, 0, 150, 1, true, 0, 0, Tempest, ""},
        {"level too low", Bolt, 0, 0, 8, false, 0, 0, Sparrow, "REACH LEVEL 9 TO UNLOCK"},
        // Owned, but the saved current car stays the one before.
        {"level reached", Bolt, 0, 0, 9, true, 0, 0, Sparrow, ""},
        {"daily login", Zephyr, 0, 0, 1, false, 0, 0, Sparrow, "CLAIM THIS CAR AT DAY 7!"},
        // A store car is owned from the first run; one that is not stays as it is.
        {"store", Aurora, 90000, 900, 50, false, 90000, 900, Sparrow, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int id : {Marlin, Tempest, Bolt, Aurora}) car(id)->isOwner = false;
        hub_->SetCurrentCarIndex(Sparrow);
        hub_->_gameData.goldCollected = c.gold;
        hub_->_gameData.diamondCollected = c.diamonds;
        hub_->_gameData.playerLevel = c.level;
        toast->gameObject()->SetActive(false);
        list->UpdateCarGara();  // the locks follow the reset ownership
        Tap(c.id);
        EXPECT_TRUE(Shown(garage->btnBuy));
        garage->btnBuy->GetComponent<Button>()->onClick.Invoke();
        Run(0.2f);
        EXPECT_EQ(car(c.id)->isOwner, c.owned);
        EXPECT_EQ(Shown(cell(c.id)->carLock), !c.owned);
        EXPECT_EQ(Shown(garage->btnRace), c.owned) << "Race once the car is usable";
        EXPECT_EQ(hub_->_gameData.goldCollected, c.gold_);
        EXPECT_EQ(hub_->_gameData.diamondCollected, c.diamonds_);
        EXPECT_EQ(hub_->currentCarIndex(), c.currentIndex);
        EXPECT_EQ(Toast(), c.toast);
        EXPECT_EQ(list->currentCell(), cell(c.id)) << "the car stays selected";
    }
}

TEST_F(CarListTest, AGoldOrDiamondPurchaseIsSavedAtOnceALevelUnlockWithTheNextSave) {
    hub_->_gameData.goldCollected = 4500;
    hub_->_gameData.playerLevel = 9;
    Tap(Marlin);
    garage->OnBuy();
    Tap(Bolt);
    garage->OnBuy();
    ASSERT_TRUE(car(Bolt)->isOwner);
    ASSERT_NO_FATAL_FAILURE(NextRun());  // no quit hook: as after a crash
    EXPECT_TRUE(car(Marlin)->isOwner);
    EXPECT_EQ(hub_->_gameData.goldCollected, 500);
    EXPECT_EQ(hub_->currentCarIndex(), Marlin);
    EXPECT_FALSE(car(Bolt)->isOwner) << "the level unlock waits for the next save";
}

TEST_F(CarListTest, AnEventCarOpensTheEventPopup) {
    Tap(Onyx);
    garage->OnBuy();
    EXPECT_EQ(ui->lastStateActive, UIGameState::Event);
    EXPECT_FALSE(car(Onyx)->isOwner);
}

TEST_F(CarListTest, ABrowsedLockedCarIsShownButTheNextRefreshReturnsToTheLastUsableCar) {
    Tap(Marlin);
    EXPECT_EQ(hub_->CurrentCar(), car(Marlin));
    EXPECT_EQ(hub_->currentCarIndex(), Sparrow) << "only a usable car becomes the saved one";
    EXPECT_EQ(garage->_currentCar, car(Marlin));
    EXPECT_TRUE(Shown(garage->backCarBtn.get()->gameObject()));
    EXPECT_EQ(garage->carInfor->name->text(), "Marlin");

    // Leaving the garage and coming back refreshes the list.
    ui->SetUIActive(UIGameState::Setting);
    Run(1.0f);
    ui->SetUIActive(UIGameState::Garage);
    Run(1.0f);
    EXPECT_EQ(list->currentCell(), cell(Sparrow));
    EXPECT_EQ(hub_->CurrentCar(), car(Sparrow));
    EXPECT_TRUE(Shown(cell(Sparrow)->bgChoose));
    EXPECT_FALSE(Shown(cell(Marlin)->bgChoose));
    EXPECT_EQ(garage->carInfor->name->text(), "Sparrow");

    // The way back from a browsed car, and a tap on the selected cell, which does nothing.
    Tap(Marlin);
    garage->backCarBtn->onClick.Invoke();
    EXPECT_EQ(list->currentCell(), cell(Sparrow));
    Run(1.0f);
    Tap(Sparrow);
    EXPECT_EQ(TweenManager::KillTarget(list->contentPanel.get()), 0) << "no scroll for the selected cell";
}

TEST_F(CarListTest, ASelectedCellScrollsIntoTheStripsView) {
    auto inView = [&](int id) {
        auto cellBox = RectTransform::Of(cell(id)->transform())->GetWorldCorners();
        auto viewBox = list->viewport->GetWorldCorners();
        return cellBox[0].x >= viewBox[0].x - 0.5f && cellBox[2].x <= viewBox[2].x + 0.5f;
    };
    const int last = static_cast<int>(list->cells().size());
    ASSERT_FALSE(inView(last)) << "the strip is longer than its view";
    Tap(last);
    Run(0.6f);
    EXPECT_TRUE(inView(last));
    Tap(Sparrow);
    Run(0.6f);
    EXPECT_TRUE(inView(Sparrow));
    EXPECT_FALSE(inView(last));
}

TEST_F(CarListTest, TheThirdClaimRewardUnlocksTheAdCarEachCountSavedAtOnce) {
    Tap(Cinder);  // three ads
    ASSERT_EQ(car(Cinder)->unlockType, UnlockType::Reward);
    ASSERT_EQ(car(Cinder)->unlockPrice, 3);
    EXPECT_EQ(garage->priceText->text(), "0/3");
    Reward(Pelko::ADTYPE::BuyNitroGarage);  // another placement's reward
    EXPECT_EQ(car(Cinder)->adsCount, 0);
    Reward();
    Reward();
    EXPECT_EQ(car(Cinder)->adsCount, 2);
    EXPECT_EQ(garage->priceText->text(), "2/3");
    EXPECT_FALSE(car(Cinder)->isOwner);
    ASSERT_NO_FATAL_FAILURE(NextRun());
    EXPECT_EQ(car(Cinder)->adsCount, 2) << "watched ads are kept even after a crash";

    BuildGarage();
    Tap(Cinder);
    Reward();
    EXPECT_TRUE(car(Cinder)->isOwner);
    EXPECT_TRUE(Shown(garage->btnRace));
    EXPECT_FALSE(Shown(cell(Cinder)->carLock));
    EXPECT_EQ(hub_->currentCarIndex(), Cinder);
    ASSERT_NO_FATAL_FAILURE(NextRun());
    EXPECT_TRUE(car(Cinder)->isOwner);
    EXPECT_EQ(car(Cinder)->adsCount, 3);
    EXPECT_EQ(hub_->currentCarIndex(), Cinder);
}

TEST_F(CarListTest, AStrayClaimRewardUnlocksNothing) {
    LogCapture log;
    // An owned car, a car of another unlock type, and a Reward car already unlocked.
    Reward();
    Tap(Marlin);
    Reward();
    EXPECT_FALSE(car(Marlin)->isOwner);
    EXPECT_EQ(car(Marlin)->adsCount, 0);
    car(Cinder)->isOwner = true;
    car(Cinder)->adsCount = 3;
    Tap(Cinder);
    Reward();
    EXPECT_EQ(car(Cinder)->adsCount, 3);
    EXPECT_FALSE(log.Contains("BuyCar")) << "no purchase logged again";
    // A list with no cell selected.
    auto* bare = GameObject::Create("BareList")->AddComponent<CarGarage>();
    (void)bare;
    Reward();
    EXPECT_EQ(car(Cinder)->adsCount, 3);
}

} // namespace
