// The garage screen as the game builds it: Race or Buy by ownership and price, the
// views and the turntable, the return from a race, the top bar's counters, name and
// level bar.
#include "GarageFixture.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "foundation/ui/UIManager.h"
#include "garage/CarGarage.h"
#include "garage/CarInfor.h"
#include "garage/InputNumber.h"
#include "garage/UIItemBase.h"
#include "garage/Rotation.h"
#include "garage/UIShopBase.h"
#include "garage/UITopBar.h"
#include "garage/pupGarage.h"
#include "scenes/GarageScreenBuilder.h"
#include "scenes/UiFactory.h"

#include <cmath>
#include <limits>

using namespace engine;

namespace {

// Holds a complete garage screen, already shown and settled, with a real UI manager and turntable.
// The tests press its buttons or call its handlers, step the engine where something slides or
// counts, and read the widgets back.
class GarageScreen : public garagetest::GarageFixture {
protected:
    // The order matters: the garage is built under a canvas and entered in the manager's table
    // before the manager is asked to show that state, and the turntable exists before StartGame
    // and the first show.
    void SetUp() override {
        GarageFixture::SetUp();
        ui = GameObject::Create("UIManager")->AddComponent<UIManager>();
        Canvas* canvas = UiFactory::MakeCanvas("UICanvas", 0);
        garage = GarageScreenBuilder::Build(canvas->transform());
        ui->gameStatesUI[UIGameState::Garage] = garage;
        turntable = GameObject::Create("Rotation")->AddComponent<Rotation>();
        garage->StartGame();
        ui->SetUIActive(UIGameState::Garage);
        engine.RunSeconds(1.0f);  // slid in; the show-completed hook has run
    }
    void TearDown() override {
        // A static flag outlives the screen, so it is cleared here or a value left by one test
        // would reach the next.
        pupGarage::checkIngame = false;
        GarageFixture::TearDown();
    }
    // A null object counts as not shown. Only the object's own flag is read, so one inside a
    // hidden parent still counts as shown.
    static bool Shown(GameObject* o) { return o && o->activeSelf(); }
    Text* Price() { return garage->priceText.get(); }
    Text* Label() { return garage->priceLevelText.get(); }
    Vector3 At(Transform* t) { return t->localPosition(); }

    UIManager* ui = nullptr;
    pupGarage* garage = nullptr;
    Rotation* turntable = nullptr;
};

// All rows reuse car 2 and the same widgets, so each row must also undo what the row before it
// displayed. For every row exactly one of Race and Buy is visible.
TEST_F(GarageScreen, RaceForAUsableCarBuyWithTheUnlockPriceOtherwise) {
    struct Case {
        const char* what;
        bool owner, rented;
        UnlockType type;
        // What the price means depends on the unlock type. For Reward it is the number of ads
        // needed, so 2 watched of 5 reads "2/5"; for Level the stored 4 is shown as 5, one higher;
        // for DailyLogin the 7 is shown unchanged.
        int price, ads;
        bool race;
        const char* price_;  // shown price, or null
        const char* label;   // shown label, or null
        // A pointer to member, so the table names the sprite field and the check reads it from the
        // garage. It is null for rows without a price and is followed only in the branch that has
        // one.
        SpritePtr pupGarage::*icon;
    };
    const Case cases[] = {
        {"owned", true, false, UnlockType::Gold, 4000, 0, true, nullptr, nullptr, nullptr},
        {"rented", false, true, UnlockType::Diamond, 150, 0, true, nullptr, nullptr, nullptr},
        {"gold", false, false, UnlockType::Gold, 4000, 0, false, "4000", nullptr, &pupGarage::goldSprite},
        {"diamond", false, false, UnlockType::Diamond, 150, 0, false, "150", nullptr, &pupGarage::diamondSprite},
        {"ads", false, false, UnlockType::Reward, 5, 2, false, "2/5", nullptr, &pupGarage::adSprite},
        {"level", false, false, UnlockType::Level, 4, 0, false, nullptr, "LEVEL UNLOCK 5", nullptr},
        {"daily", false, false, UnlockType::DailyLogin, 7, 0, false, nullptr, "UNLOCK AT DAY 7", nullptr},
        {"event", false, false, UnlockType::Events, 1, 0, false, nullptr, "CLAIM IN EVENT", nullptr},
    };
    // The event row has to stay last, because the check after the loop expects its label to be
    // still there.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CarModel* m = car(2);
        m->isOwner = c.owner;
        m->isRented = c.rented;
        m->unlockType = c.type;
        m->unlockPrice = c.price;
        m->adsCount = c.ads;
        garage->OnSelectCar(m);
        EXPECT_EQ(Shown(garage->btnRace.get()), c.race);
        EXPECT_EQ(Shown(garage->btnBuy.get()), !c.race);
        // The owned and rented rows have neither price nor label, so only their buttons are
        // checked; what the hidden Buy button holds does not matter.
        if (c.price_) {
            EXPECT_EQ(Price()->text(), c.price_);
            EXPECT_TRUE(Shown(Price()->gameObject()));
            EXPECT_FALSE(Shown(Label()->gameObject()));
            EXPECT_TRUE(Shown(garage->imageCoin->gameObject()));
            EXPECT_EQ(garage->imageCoin->sprite, garage->*c.icon);
        }
        if (c.label) {
            EXPECT_EQ(Label()->text(), c.label);
            EXPECT_TRUE(Shown(Label()->gameObject()));
            EXPECT_FALSE(Shown(Price()->gameObject()));
            EXPECT_FALSE(Shown(garage->imageCoin->gameObject()));
        }
    }
    // A locked car without a price: Buy, with the label left from before.
    car(2)->unlockType = UnlockType::Gold;
    car(2)->unlockPrice = 0;
    garage->OnSelectCar(car(2));
    EXPECT_TRUE(Shown(garage->btnBuy.get()));
    EXPECT_EQ(Label()->text(), "CLAIM IN EVENT");
    // The shops' item mode hides both buttons while the selected car is not usable.
    garage->UpdateUIRaceOrBuyBtn(false, 300, false, UnlockType::Gold);
    EXPECT_FALSE(Shown(garage->btnRace.get()));
    EXPECT_FALSE(Shown(garage->btnBuy.get()));
}

TEST_F(GarageScreen, ALockedCarHidesTheShopsAndOffersTheWayBackToTheOwnCar) {
    EXPECT_EQ(garage->_currentCar, car(1)) << "the hub's current car is shown first";
    EXPECT_EQ(garage->carInfor->name->text(), "Car1");
    // Cells count from zero, so index 1 is the second car. The tap goes through the cell to cover
    // the path from the list to the garage.
    garage->carGarage->cells()[1]->OnSelectCar();  // tapped in the list; not owned
    EXPECT_EQ(garage->_currentCar, car(2));
    EXPECT_FALSE(garage->shop->gameObject()->activeSelf());
    EXPECT_TRUE(garage->backCarBtn->gameObject()->activeSelf());
    garage->backCarBtn->onClick.Invoke();
    EXPECT_EQ(garage->_currentCar, car(1));
    EXPECT_TRUE(garage->shop->gameObject()->activeSelf());
    EXPECT_FALSE(garage->backCarBtn->gameObject()->activeSelf());

    // The wheel flag governs two buttons, rims and wheels, while the spoiler button follows its
    // own flag.
    car(1)->canUseWheel = false;
    car(1)->canUseSpoiler = true;
    // The flags take effect on selection, so the car is selected again; choosing the car already
    // shown must still refresh the shop buttons.
    garage->OnSelectCar(car(1));
    EXPECT_FALSE(garage->rimShopBtn->activeSelf());
    EXPECT_FALSE(garage->wheelShopBtn->activeSelf());
    EXPECT_TRUE(garage->spoilerShopBtn->activeSelf());
}

TEST_F(GarageScreen, RaceOpensTheRaceSetUpOncePerGarageVisit) {
    garage->OnRace();
    EXPECT_EQ(ui->lastStateActive, UIGameState::SelectLevel);
    // Overwritten as a marker: if the second press acted, it would put SelectLevel back and the
    // next check would fail.
    ui->lastStateActive = UIGameState::Garage;  // as if the screen had not changed yet
    garage->OnRace();
    EXPECT_EQ(ui->lastStateActive, UIGameState::Garage) << "a second press does nothing";
    // Puts back the state the first press had set, so that the return to the garage starts from
    // the set-up screen.
    ui->lastStateActive = UIGameState::SelectLevel;
    ui->SetUIActive(UIGameState::Garage);  // back from the set-up screen
    // Lets the garage finish showing; after this new visit a press works again.
    engine.RunSeconds(1.0f);
    garage->OnRace();
    EXPECT_EQ(ui->lastStateActive, UIGameState::SelectLevel);
}

TEST_F(GarageScreen, ShopsPauseTheTurntableExceptTheColourShopAndBackResumesIt) {
    garage->OnColorShop();
    // Read isDrag the other way round from what its name suggests here: true means the turntable
    // is held still, false that it turns by itself.
    EXPECT_FALSE(turntable->isDrag);
    EXPECT_EQ(garage->currentUi(), UIGarageList::ColorShop);
    // The shop list is indexed by position: entry 0 is the colour shop, and entry 3, used further
    // down, is the body kit shop.
    EXPECT_EQ(garage->currentShop.get(), garage->ListShop[0].get());
    EXPECT_TRUE(garage->ListShop[0]->_currentItem) << "the equipped paint is selected";
    garage->OnPlateShop();
    EXPECT_TRUE(turntable->isDrag);
    EXPECT_FALSE(garage->ListShop[0]->_currentItem) << "the open shop closes first";
    EXPECT_TRUE(garage->inputNumber->gameObject()->activeSelf());
    EXPECT_TRUE(garage->btnBack->gameObject()->activeSelf());
    garage->backShop();
    // The current view changes at once on Back, while the turntable is released only after a
    // delay.
    EXPECT_EQ(garage->currentUi(), UIGarageList::Garage);
    // The two waits bracket the 0.45 s delay: still paused at 0.4 s, turning at 0.5 s.
    engine.RunSeconds(0.4f);
    EXPECT_TRUE(turntable->isDrag);
    engine.RunSeconds(0.1f);
    EXPECT_FALSE(turntable->isDrag) << "resumed 0.45 s after Back";
    garage->OnUpgrade(false);
    EXPECT_TRUE(turntable->isDrag);
    EXPECT_EQ(garage->currentUi(), UIGarageList::Upgrade);
    EXPECT_TRUE(garage->bottomInfor->activeSelf());
    EXPECT_FALSE(garage->eventBtn->gameObject()->activeSelf());
}

TEST_F(GarageScreen, AfterARaceEveryPanelIsBackAtRestWithNoShopOpen) {
    // Positions are taken before anything moves. The shop, info and car list panels must return to
    // exactly these places, but the upgrade panel must end lower by offsetY, its hidden place.
    Vector3 left = At(garage->shop.get()), right = At(garage->carInfor->transform()),
            list = At(garage->carList.get()), up = At(garage->UiUpgrate->transform());
    garage->OnBodyKitShop();
    // Stops part way through the slide on purpose: the return has to win over movements still
    // under way, not only tidy up panels that have settled.
    engine.RunSeconds(0.3f);  // mid-slide when the race starts
    garage->OnBackHomeIngame();
    engine.RunSeconds(1.0f);
    EXPECT_FALSE(garage->currentShop);
    EXPECT_EQ(At(garage->ListShop[3]->transform()), garage->ListShop[3]->originPosition) << "slid away";
    EXPECT_EQ(garage->currentUi(), UIGarageList::Garage);
    EXPECT_EQ(At(garage->shop.get()), left);
    EXPECT_EQ(At(garage->carInfor->transform()), right);
    EXPECT_EQ(At(garage->carList.get()), list);
    EXPECT_EQ(At(garage->UiUpgrate->transform()), up - Vector3(0, garage->offsetY, 0));
    EXPECT_EQ(garage->Nitro->transform()->localScale(), Vector3(0.0f));
    EXPECT_FALSE(garage->btnBack->gameObject()->activeSelf());
}

TEST_F(GarageScreen, TheTopBarCountsTheCurrenciesFromTheValuesLastShown) {
    UITopBar* bar = garage->topBar.get();
    EXPECT_EQ(bar->playerCoin->text(), "0");
    int raised = 0;
    // Counts how often the update event is raised; one refresh must raise it once, before any
    // frame runs.
    garage->updateUIEvent.AddListener([&] { ++raised; });
    hub->_gameData.goldCollected = 600;
    garage->UpdateCointUI();
    EXPECT_EQ(raised, 1);
    // The count is still running at 0.5 s and has finished by 1.5 s, so the first reading must lie
    // strictly between the old and new amounts.
    engine.RunSeconds(0.5f);
    int midway = std::stoi(bar->playerCoin->text());
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 600);
    engine.RunSeconds(1.0f);
    EXPECT_EQ(bar->playerCoin->text(), "600");
    // Both currencies change before a single refresh, which has to update both counters.
    hub->_gameData.diamondCollected = 25;
    hub->_gameData.goldCollected = 450;  // spent
    garage->UpdateCointUI();
    engine.RunSeconds(0.5f);
    int between = std::stoi(bar->playerCoin->text());
    EXPECT_LT(between, 600) << "counts down from the last value shown, not from 0";
    // This bound is what proves the starting point: a count from 0 up to 450 would still be under
    // 450 at this moment, while one from 600 down is above it.
    EXPECT_GT(between, 450);
    engine.RunSeconds(1.0f);
    EXPECT_EQ(bar->playerCoin->text(), "450");
    EXPECT_EQ(bar->playerDiamond->text(), "25");
}

TEST_F(GarageScreen, ANameIsCutToTenLettersByCodePointsAndAnEmptyOneKeepsTheOld) {
    UITopBar* bar = garage->topBar.get();
    EXPECT_EQ(bar->playerName->text(), hub->_gameData.eventPlayerName);
    bar->OnEditName();
    ASSERT_TRUE(bar->playeIputGroup->activeSelf());
    // Set past the field's own limit, as text pasted or set by code can be.
    bar->userInput->SetTextWithoutNotify("ÅsaÖstlundMüller");
    bar->GetText();
    EXPECT_EQ(hub->_gameData.eventPlayerName, "ÅsaÖstlund");
    EXPECT_EQ(bar->playerName->text(), "ÅsaÖstlund");
    EXPECT_FALSE(bar->playeIputGroup->activeSelf());
    bar->OnEditName();
    EXPECT_EQ(bar->userInput->text(), "") << "the input starts empty";
    // Confirming the empty input must leave the stored name as it was.
    bar->GetText();
    EXPECT_EQ(hub->_gameData.eventPlayerName, "ÅsaÖstlund");
}

// The function is static, so no screen is needed. Progress is clamped to 0..1: 12 of 10 gives 1
// and -3 of 10 gives 0. A NaN target must also give a full bar; comparisons with NaN are false, so
// a test for "target <= 0" alone would let it through to the division.
TEST(TopBarLevel, TheLevelBarIsAFractionAndFullWhenTheTargetIsNotPositive) {
    struct Case {
        float exp, target, fill;
    } const cases[] = {{5, 10, 0.5f},   {0, 10, 0},  {12, 10, 1},  {-3, 10, 0},
                       {5, 0, 1},       {0, 0, 1},   {5, -4, 1},   {5, std::numeric_limits<float>::quiet_NaN(), 1}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(UITopBar::LevelFill(c.exp, c.target), c.fill) << c.exp << "/" << c.target;
}

TEST_F(GarageScreen, TheNitroAdPaysTwoChargesForItsOwnRewardOnly) {
    // Starts from one charge so that the result, 1 + 2 = 3, shows the reward is added and not
    // assigned. The two foreign rewards come first and must leave the one charge alone.
    hub->SetNitroColection(1);
    garage->OnReward(Pelko::ADTYPE::BuyNitroIngame);
    garage->OnReward(Pelko::ADTYPE::Spin);
    EXPECT_EQ(hub->nitroColection(), 1);
    garage->OnReward(Pelko::ADTYPE::BuyNitroGarage);
    EXPECT_EQ(hub->nitroColection(), 3);
    EXPECT_EQ(garage->coutNitroAds->text(), "3");
}

} // namespace

namespace {

// Panels dock at the anchor's place on screen, wherever the two sit in the hierarchy.
TEST_F(GarageScreen, APanelDocksAtItsAnchorsWorldHeight) {
    // The anchor sits two levels down, at -150 - 40 = -190 in the garage's space, while the panel
    // is a direct child. Copying the anchor's local height would place the panel at -40 instead.
    Transform* elsewhere = GameObject::Create("Elsewhere", garage->transform())->transform();
    elsewhere->SetLocalPosition(Vector3(0, -150, 0));
    Transform* anchor = GameObject::Create("Anchor", elsewhere)->transform();
    anchor->SetLocalPosition(Vector3(0, -40, 0));
    // The anchor is swapped before OnGarage, which docks the panel to it.
    garage->bottom = anchor;
    Transform* panel = GameObject::Create("Panel", garage->transform())->transform();
    garage->OnGarage(panel);
    // A tenth of a second beyond the docking time, so the slide has ended; the heights are then
    // compared in world space.
    engine.RunSeconds(pupGarage::kDockTime + 0.1f);
    EXPECT_NEAR(anchor->position().y, panel->position().y, 1e-3f);
}

} // namespace
