// The gift popup in both modes and the rent-a-car offer, as the game builds them, over
// the shipped catalogue: the texts of every show, one grant per show under a double tap
// and a repeated reward, the grant followed by a save, closing, the rent countdown and
// the rental counted down by the races.
#include "engine/core/GameObject.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/app/GameManager.h"
#include "foundation/data/UpgradeItem.h"
#include "foundation/ui/UIManager.h"
#include "garage/PopupGift.h"
#include "garage/PopupRentCar.h"
#include "scenes/GiftPopupsBuilder.h"
#include "scenes/UiFactory.h"
#include "services/ads/AdsController.h"
#include "tests/foundation/HubFixture.h"

#include <set>

using namespace engine;

namespace {

// Builds the popups over the loaded catalogue, with an ads hub whose reward event the tests fire
// by hand in place of a watched ad. The popups are built in SetUp alone, so a test that calls
// NextRun goes on with hub_ only.
class GiftPopups : public hubfixture::HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        MainThreadDispatcher::Clear();
        ASSERT_NO_FATAL_FAILURE(Load());
        ads = GameObject::Create("Ads")->AddComponent<Pelko::AdsController>();
        ui = GameObject::Create("UIManager")->AddComponent<UIManager>();
        Canvas* canvas = UiFactory::MakeCanvas("UICanvas", 0);
        GiftPopupsBuilder::Build(ui, canvas->transform());
        gift = PopupGift::instance();
        ASSERT_NE(gift, nullptr) << "found while still hidden";
        rent = ui->popupRentCar.get();
    }
    void TearDown() override {
        MainThreadDispatcher::Clear();
        HubTest::TearDown();
    }
    void Run(float seconds) { engine_->RunSeconds(seconds); }
    static std::string TextOf(const Ref<Text>& t) { return t ? t->text() : "<none>"; }
    static bool Shown(const Ref<GameObject>& o) { return o && o->activeSelf(); }
    // For widgets, which are shown when their object is. A reference to a GameObject itself takes
    // the plain overload above, since an exact non-template match wins.
    template <class T>
    static bool Shown(const Ref<T>& o) {
        return o && o->gameObject()->activeSelf();
    }
    // The first car in catalogue order that the player can't use yet, or null if there is none.
    // Looking it up keeps the tests free of a fixed id.
    CarModel* NotUsable() {
        for (CarModel& c : hub_->carDatas.listCars)
            if (!c.canUse()) return &c;
        return nullptr;
    }

    Pelko::AdsController* ads = nullptr;
    UIManager* ui = nullptr;
    PopupGift* gift = nullptr;
    PopupRentCar* rent = nullptr;
};

// All rows go through the same popup one after another, so a text, picture or button left over
// from an earlier show would be caught by the next row.
TEST_F(GiftPopups, EveryShowSetsItsTextsPictureAndButtonMode) {
    SpoilerModel& kit = hub_->bodyKitList.listBody.front();  // Speed +3
    PlateModel& plate = hub_->plateList.listPlate.front();   // no power
    // The popup takes its title from these keys: "max_speed" is shown as "SPEED" and "accel" as
    // "ACCEL".
    UpgradeItem speedLine{"max_speed"}, accelLine{"accel"};
    auto upgradeIcon = std::make_shared<Sprite>();
    // One show and what it must leave on the popup. A gift given no label gets "RACE", and "claim"
    // appears in capitals. An item with power describes it, as in "SPEED +3%", while one without
    // falls back to the general sentence.
    struct Case {
        const char* what;
        std::function<void()> show;
        const char* title;
        const char* description;
        bool offer;
        const char* button;  // nextText in gift mode, BtnTitle in offer mode
        bool count;
        bool upgradePicture;
    } cases[] = {
        {"car", [&] { gift->ShowCarGift(NotUsable(), nullptr, nullptr, ""); }, "GET CAR",
         "Congratulation, You get a new vehicle!", false, "RACE", false, false},
        {"kit claim", [&] { gift->ShowItemGift(&kit, nullptr, "claim", nullptr); }, "GET SPOILER", "SPEED +3%", false,
         "CLAIM", false, false},
        {"plate", [&] { gift->ShowItemGift(&plate, nullptr, "", nullptr); }, "GET PLATE",
         "Congratulation, You get a new PLATE!", false, "RACE", false, false},
        {"item offer", [&] { gift->ShowItemReward(&kit, [] {}, nullptr); }, "GET SPOILER",
         "Not enough currency, Do you want to get it free?", true, "Free", false, false},
        {"speed offer", [&] { gift->ShowUpgradeItemReward(&speedLine, upgradeIcon, [] {}, nullptr); }, "SPEED",
         "Not enough currency, Do you want to get it free?", true, "Free", false, true},
        {"accel offer", [&] { gift->ShowUpgradeItemReward(&accelLine, nullptr, [] {}, nullptr); }, "ACCEL",
         "Not enough currency, Do you want to get it free?", true, "Free", false, true},
        {"nitro", [&] { gift->ShowNitroGift(nullptr, nullptr); }, "GET NITRO", "Nitro make your car more powerfull!",
         false, "RACE", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.show();
        EXPECT_TRUE(gift->isShow);
        EXPECT_EQ(TextOf(gift->title), c.title);
        EXPECT_EQ(TextOf(gift->description), c.description);
        EXPECT_EQ(gift->useAdReward, c.offer);
        // The two buttons exclude each other: an offer shows the one that leads to the ad, a plain
        // gift the one that continues.
        EXPECT_EQ(Shown(gift->Onbtn), c.offer);
        EXPECT_EQ(Shown(gift->btnRace), !c.offer);
        EXPECT_EQ(TextOf(c.offer ? gift->BtnTitle : gift->nextText), c.button);
        EXPECT_EQ(Shown(gift->giftTextCount), c.count);
        // This depends on the kind of show, not on the icon passed: the accel row hands over null
        // and still expects the upgrade picture in place of the gift icon.
        EXPECT_EQ(Shown(gift->IconUp), c.upgradePicture);
        EXPECT_EQ(Shown(gift->giftIcon), !c.upgradePicture);
        // Headless there is no rendered car picture; every item has a drawn one.
        if (std::string(c.what) != "car") {
            EXPECT_TRUE(gift->giftIcon->sprite) << "a picture of the gift";
        }
        gift->OnCloseAction();
        // Gives the popup time to slide out before the next row opens it again.
        Run(0.6f);
    }
    gift->ShowUpgradeItemReward(&speedLine, upgradeIcon, [] {}, nullptr);
    EXPECT_EQ(gift->upgradeIcon->sprite, upgradeIcon);
    gift->ShowCarGift(NotUsable(), nullptr, nullptr, "");
    EXPECT_FLOAT_EQ(gift->giftIcon->transform()->localScale().x, 2.0f) << "the car is shown larger";
}

// The gold is changed inside the granted action. A save written before that action ran would bring
// back the old amount in the next run, so reading 777 there proves the order.
TEST_F(GiftPopups, AGiftNoticeContinuesOnceUnderADoubleTapAndTheSaveFollowsTheGrant) {
    int runs = 0;
    gift->ShowNitroGift([&] {
        ++runs;
        hub_->_gameData.goldCollected = 777;  // only the popup's save can keep this
    }, nullptr);
    Run(0.5f);
    gift->raceBtn->onClick.Invoke();
    EXPECT_EQ(runs, 0) << "on the next update";
    // No frame has run since the first tap, so the action is still waiting when the second one
    // arrives. It must not be queued twice.
    gift->raceBtn->onClick.Invoke();  // during the slide-out
    Run(0.1f);
    EXPECT_EQ(runs, 1);
    Run(1.0f);
    EXPECT_FALSE(gift->isShow);
    ASSERT_NO_FATAL_FAILURE(NextRun());
    EXPECT_EQ(hub_->_gameData.goldCollected, 777);
}

// The second offer opens over the first without a close between them, so the action of the first
// must be replaced, not kept beside the new one.
TEST_F(GiftPopups, TheOfferGrantsTheLastShowsActionOnceAfterItsOwnRewardOnly) {
    std::vector<std::string> granted;
    UpgradeItem line{"handling"};
    gift->ShowUpgradeItemReward(&line, nullptr, [&] { granted.push_back("upgrade"); }, nullptr);
    gift->ShowItemReward(&hub_->rimList.listRims.front(), [&] { granted.push_back("rim"); }, nullptr);
    Run(0.5f);
    gift->mainBtn->onClick.Invoke();  // asks for the ad: nothing yet
    Run(0.1f);
    EXPECT_TRUE(granted.empty());
    // The reward event is shared by all screens, and its type says whose ad was finished. The
    // popup may answer only to GiftReward.
    ads->OnRewardComplete.Invoke(Pelko::ADTYPE::BuyNitroGarage);
    Run(0.1f);
    EXPECT_TRUE(granted.empty()) << "another screen's reward";
    EXPECT_TRUE(gift->isShow);
    ads->OnRewardComplete.Invoke(Pelko::ADTYPE::GiftReward);
    // Both rewards arrive before the next update, so the popup has to remember that this show has
    // already been granted.
    ads->OnRewardComplete.Invoke(Pelko::ADTYPE::GiftReward);
    Run(0.1f);
    // One entry proves two things: the replaced upgrade action never ran, and the doubled reward
    // granted the rim once.
    EXPECT_EQ(granted, std::vector<std::string>{"rim"});
    Run(1.0f);
    ads->OnRewardComplete.Invoke(Pelko::ADTYPE::GiftReward);  // hidden: not listening
    Run(0.1f);
    EXPECT_EQ(granted.size(), 1u);
}

// Covers two ways a grant could slip through a close: the close button running the main action,
// and a late reward for an ad that was started before the close.
TEST_F(GiftPopups, ClosingRunsOnlyTheCancelAndAnAdStartedBeforeGrantsNothing) {
    int main = 0, cancel = 0;
    gift->ShowCarGift(NotUsable(), [&] { ++main; }, [&] { ++cancel; }, "");
    gift->closeBtn->onClick.Invoke();
    // A second tap with no frame in between; the cancel must still run once.
    gift->closeBtn->onClick.Invoke();
    Run(0.1f);
    EXPECT_EQ(main, 0);
    EXPECT_EQ(cancel, 1);

    gift->ShowItemReward(&hub_->rimList.listRims.front(), [&] { ++main; }, nullptr);
    gift->OnMainAction();  // the ad starts
    gift->OnCloseAction();
    ads->OnRewardComplete.Invoke(Pelko::ADTYPE::GiftReward);  // its reward comes during the slide-out
    Run(1.0f);
    EXPECT_EQ(main, 0);
}

TEST_F(GiftPopups, TheRentOfferLeftAloneCountsFiveToOneWithItsRingAndClosesWithNothingGranted) {
    CarModel* car = NotUsable();
    ASSERT_NE(car, nullptr);
    ui->ShowRentCar(car, Pelko::ADTYPE::RentCarSuggestion, nullptr);
    EXPECT_TRUE(rent->isActive);
    EXPECT_EQ(TextOf(rent->carTime), "3 PLAYS");
    // Only the unit is checked, since the number depends on which catalogue car was found.
    EXPECT_NE(TextOf(rent->carSpeed).find("km/h"), std::string::npos);
    std::vector<std::string> counts;
    float lowestRing = 1;
    // The limit is 480 frames, or 8 seconds, enough for five counts of a second each. The loop
    // ends earlier when the offer closes itself.
    for (int frame = 0; frame < 60 * 8 && rent->isShow; ++frame) {
        engine_->RunFrame(1.0f / 60);
        std::string now = TextOf(rent->countText);
        // Notes the text only when it changes, so hundreds of frames shrink to one entry per
        // number. A skipped number or a visible "0" would break the comparison below.
        if (counts.empty() || counts.back() != now) counts.push_back(now);
        // Keeps the lowest fill seen in any frame, so the check doesn't depend on what the ring
        // holds after the popup has closed.
        lowestRing = std::min(lowestRing, rent->countImage->fillAmount());
    }
    EXPECT_EQ(counts, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
    EXPECT_FALSE(rent->isShow) << "closed by itself";
    EXPECT_FALSE(rent->isActive);
    EXPECT_FLOAT_EQ(lowestRing, 0.0f) << "the ring emptied";
    EXPECT_FALSE(car->isRented);
}

// Follows one rental from the tap through the reward, the save and the next run to its last race.
TEST_F(GiftPopups, RentingStopsTheCountAndTheRewardRentsTheCarForThreeRacesWhichTheRacesUseUp) {
    CarModel* car = NotUsable();
    ASSERT_NE(car, nullptr);
    int carId = car->carId;
    ui->ShowRentCar(car, Pelko::ADTYPE::RentCarGarage, nullptr);
    Run(1.8f);
    rent->rentButton->onClick.Invoke();
    // The number reached by now is read, not assumed. What matters is that neither it nor
    // timeCount moves during the next 3 seconds.
    std::string stopped = TextOf(rent->countText);
    int left = rent->timeCount;
    Run(3.0f);
    EXPECT_EQ(TextOf(rent->countText), stopped) << "stopped at its number";
    EXPECT_EQ(rent->timeCount, left);
    EXPECT_TRUE(rent->isShow) << "open until the reward or Back";

    ads->OnRewardComplete.Invoke(Pelko::ADTYPE::RentCarGarage);
    EXPECT_FALSE(car->isRented) << "granted on the next update";
    Run(1.0f);
    EXPECT_TRUE(car->isRented);
    EXPECT_EQ(car->rentCount, 3);
    EXPECT_EQ(hub_->CurrentCar(), car);
    EXPECT_FALSE(rent->isShow);

    // Saved at once: the next run still has the rental, and each race takes one.
    ASSERT_NO_FATAL_FAILURE(NextRun());
    // The car is looked up again by the id noted earlier, because the old pointer belongs to the
    // previous run's list.
    CarModel& again = hub_->carDatas.listCars[static_cast<size_t>(carId - 1)];
    EXPECT_TRUE(again.isRented);
    EXPECT_EQ(hub_->CurrentCar(), &again);
    GameObject* holder = GameObject::Create("GameManager");
    // The object is made inactive before the component is added, so the component never wakes on
    // an active object.
    holder->SetActive(false);  // its start-up is not under test
    auto* gm = holder->AddComponent<GameManager>();
    // The count goes 3, 2, 1, 0. Reaching 0 ends the rental, and because the rented car was the
    // current one, the choice must fall back to a car the player can use.
    for (int race = 1; race <= 3; ++race) {
        gm->CheckRentCar();
        EXPECT_EQ(again.rentCount, 3 - race);
    }
    EXPECT_FALSE(again.isRented) << "the rental is over";
    EXPECT_EQ(hub_->CurrentCar()->carId, 1) << "back to the first car";
}

TEST_F(GiftPopups, BackClosesTheRentOfferAndTheRentButtonDoesNothingAfterwards) {
    CarModel* car = NotUsable();
    ui->ShowRentCar(car, Pelko::ADTYPE::RentCarSuggestion, nullptr);
    Run(1.0f);
    rent->backButton->onClick.Invoke();
    EXPECT_FALSE(rent->isActive);
    // Calls the handler directly, as a tap landing during the slide-out would. It has to refuse by
    // itself once Back has cleared isActive.
    rent->OnRentClick();
    Run(1.0f);
    EXPECT_FALSE(rent->isShow);
    EXPECT_FALSE(car->isRented);
}

} // namespace
