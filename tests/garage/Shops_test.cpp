// The five customisation shops on the shipped catalogue, with the garage screen, the gift
// popup and the showroom as the game builds them: preview against equip by ownership,
// buying with enough and too little of each currency, the free offer, the equipped
// preview put back on closing, a car whose price list is short, the plate input, the
// item power line, and the purchases read back after a restart.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "foundation/ui/UIManager.h"
#include "garage/BodyKitShop.h"
#include "garage/CarGaraManager.h"
#include "garage/CarItemTemplates.h"
#include "garage/CargarageItem.h"
#include "garage/ColorShop.h"
#include "garage/GarageControler.h"
#include "garage/InputNumber.h"
#include "garage/PlateShop.h"
#include "garage/PopupGift.h"
#include "garage/RimShop.h"
#include "garage/UIItemPower.h"
#include "garage/WheelShop.h"
#include "garage/pupGarage.h"
#include "scenes/GarageSceneBuilder.h"
#include "scenes/GarageScreenBuilder.h"
#include "scenes/GiftPopupsBuilder.h"
#include "scenes/UiFactory.h"
#include "services/ads/AdsController.h"
#include "tests/foundation/HubFixture.h"

using namespace engine;

namespace {

// The order is a contract: the values index garage->ListShop, the ids array in Equipped and the
// sizes array in the first test, so a new kind has to go in at the same place in each of them.
enum Shop { kColor, kWheel, kRim, kBodyKit, kPlate };

// Starts each test with the hub loaded and the garage screen open on a car, so a test can go
// straight to Open and Tap. The showroom scene is not part of this; tests that look at the dressed
// car call LoadShowroom themselves.
class Shops : public hubfixture::HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        MainThreadDispatcher::Clear();
        Device::SetScreenSize(1920, 1080);
        // A fatal assertion inside a helper only returns from that helper. The wrapper makes SetUp
        // stop here too, so the screens are never built on data that failed to load.
        ASSERT_NO_FATAL_FAILURE(Load());
        BuildScreens();
    }
    void TearDown() override {
        // The dispatcher queue, the scene build list and checkIngame are static and would outlive
        // this fixture, so they are reset before the base class tears down and the next test
        // starts clean.
        MainThreadDispatcher::Clear();
        SceneManager::ClearBuildList();
        pupGarage::checkIngame = false;
        HubTest::TearDown();
    }
    void BuildScreens() {
        ads = GameObject::Create("Ads")->AddComponent<Pelko::AdsController>();
        ui = GameObject::Create("UIManager")->AddComponent<UIManager>();
        Canvas* canvas = UiFactory::MakeCanvas("UICanvas", 0);
        garage = GarageScreenBuilder::Build(canvas->transform());
        GiftPopupsBuilder::Build(ui, canvas->transform());
        // The screen must be registered under its state before SetUIActive asks for that state.
        // The second of frames afterwards lets the screen settle, and the assertion then guards
        // car(), which nearly every test dereferences.
        ui->gameStatesUI[UIGameState::Garage] = garage;
        garage->StartGame();
        ui->SetUIActive(UIGameState::Garage);
        Run(1.0f);
        ASSERT_NE(garage->_currentCar, nullptr);
    }
    void LoadShowroom() {
        CarItemTemplates::Register();
        SceneManager::AddToBuildList("gara", BuildGarageScene);
        // Additive loading keeps the canvas, ads and manager objects built in SetUp alive beside
        // the new scene.
        ASSERT_TRUE(SceneManager::LoadSceneAsync("gara", LoadSceneMode::Additive));
        // Loading finishes over later frames. The cap of 30 frames, half a second of game time,
        // makes a scene that never loads fail at the next assertion instead of hanging the run.
        for (int i = 0; i < 30 && !SceneManager::GetSceneByName("gara").isLoaded(); ++i) engine_->RunFrame(1.0f / 60);
        ASSERT_TRUE(SceneManager::GetSceneByName("gara").isLoaded());
        SceneManager::SetActiveScene(SceneManager::GetSceneByName("gara"));
        GarageControler::Instance()->OnSelectCar(car());
        Run(0.2f);
        ASSERT_TRUE(GarageControler::Instance()->Car);
    }
    void Run(float seconds) { engine_->RunSeconds(seconds); }
    CarModel* car() { return garage->_currentCar; }
    // Goes through the same handlers as the garage's own buttons, so opening one shop while
    // another is open also exercises the closing of the first. The result is looked up by the
    // enum's value.
    UIShopBase* Open(Shop s) {
        switch (s) {
            case kColor: garage->OnColorShop(); break;
            case kWheel: garage->OnWheelShop(); break;
            case kRim: garage->OnRimShop(); break;
            case kBodyKit: garage->OnBodyKitShop(); break;
            case kPlate: garage->OnPlateShop(); break;
        }
        return garage->ListShop[static_cast<size_t>(s)].get();
    }
    // Selects the cell of `itemId` through its button, as a tap would.
    void Tap(UIShopBase* shop, int itemId) {
        // Looks the cell up by item id, not by position, and skips empty references. An id without
        // a cell is reported as a non-fatal failure, so the test goes on with the selection
        // unchanged.
        for (auto& cell : shop->_uIItemBaseList)
            if (cell && cell->itemId() == itemId) {
                cell->GetComponent<Button>()->onClick.Invoke();
                return;
            }
        ADD_FAILURE() << "no cell " << itemId;
    }
    // The car's ownership entries of one kind, and its equipped id.
    std::vector<Itembase*> Entries(Shop s) {
        // The pointers lead into the car's own lists, so writing through them changes the real
        // ownership data, and resizing a list would leave them dangling. Tests index the result by
        // id minus one: item 3 is Entries(s)[2].
        std::vector<Itembase*> out;
        auto add = [&](auto& list) {
            for (auto& e : list) out.push_back(&e);
        };
        switch (s) {
            case kColor: add(car()->color); break;
            case kWheel: add(car()->wheel); break;
            case kRim: add(car()->rim); break;
            case kBodyKit: add(car()->bodyKit); break;
            case kPlate: add(car()->plate); break;
        }
        return out;
    }
    int& Equipped(Shop s) {
        // The array is local but holds addresses of the car's fields, so the returned reference
        // stays valid after the call and tests can assign through it.
        int* ids[] = {&car()->currentColorIndex, &car()->currentWheelIndex, &car()->currentRimIndex,
                      &car()->currentBodykitIndex, &car()->currentPlateIndex};
        return *ids[s];
    }
    // Item 1 owned and equipped, the others not owned.
    void OwnOnlyTheFirst(Shop s) {
        // Writes the data directly without telling a shop, so call it before Open, which picks its
        // selection from the equipped id.
        for (Itembase* e : Entries(s)) e->isOwner = e->id == 1;
        Equipped(s) = 1;
    }
    bool RaceShown() { return garage->btnRace->activeSelf(); }
    bool BuyShown() { return garage->btnBuy->activeSelf(); }
    static std::string FirstChild(const Ref<CargarageItem>& mount) {
        // A missing mount and a mount with no child both give an empty string, so a part that was
        // not fitted shows up as a name mismatch and not as a crash.
        Transform* t = mount ? mount->transform() : nullptr;
        return t && t->childCount() ? t->GetChild(0)->gameObject()->name() : "";
    }

    Pelko::AdsController* ads = nullptr;
    UIManager* ui = nullptr;
    pupGarage* garage = nullptr;
};

TEST_F(Shops, EveryShopBuildsOneCellPerCatalogueItemOnce) {
    size_t sizes[] = {hub_->colorDatas.listColor.size(), hub_->wheelList.listWheels.size(),
                      hub_->rimList.listRims.size(), hub_->bodyKitList.listBody.size(), hub_->plateList.listPlate.size()};
    for (int s = kColor; s <= kPlate; ++s) {
        UIShopBase* shop = garage->ListShop[static_cast<size_t>(s)].get();
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->_uIItemBaseList.size(), sizes[s]) << s;
        shop->OnInit(garage);  // a second set-up builds nothing more
        EXPECT_EQ(shop->_uIItemBaseList.size(), sizes[s]) << s;
        for (auto& cell : shop->_uIItemBaseList) {
            Image* thumb = cell->iconItemThumb.get();
            ASSERT_NE(thumb, nullptr);
            EXPECT_TRUE(thumb->sprite) << "every item has its picture";
        }
    }
    // The claim-spoiler lesson points at a kit's cell by its id.
    auto* kits = dynamic_cast<BodyKitShop*>(garage->ListShop[kBodyKit].get());
    // The cast yields null if another kind of shop sits in this slot, so this also checks the
    // order of ListShop.
    ASSERT_NE(kits, nullptr);
    EXPECT_EQ(kits->GetSpoilerItem(2), RectTransform::Of(kits->FindCell(2)->transform()));
    EXPECT_EQ(kits->GetSpoilerItem(99), nullptr);
}

TEST_F(Shops, AShopSlidesUpToTheBottomAnchorWhileOpenAndBackWhenClosed) {
    for (int s = kColor; s <= kPlate; ++s) {
        SCOPED_TRACE(s);
        UIShopBase* shop = Open(static_cast<Shop>(s));
        Transform* panel = shop->parentObj->transform();
        Run(UIShopBase::kSlideTime + 0.1f);
        // Only the height is compared with the anchor, since the panel slides vertically. On
        // closing, the whole local position must match the stored origin.
        EXPECT_NEAR(panel->position().y, garage->bottom->position().y, 1e-3f);
        garage->backShop();
        Run(UIShopBase::kSlideTime + 0.1f);
        EXPECT_EQ(panel->localPosition(), shop->originPosition);
    }
}

TEST_F(Shops, AnOwnedItemIsEquippedAtOnceAndAnUnownedOneOnlyPreviewedWithItsPrice) {
    struct Case {
        Shop shop;
        UnlockType currency;
        float CarExtraPower::*bonus;  // the field the kind's power raises, or null
    };
    // The shipped kinds: tyres raise handling, rims acceleration, kits top speed.
    const Case cases[] = {{kColor, UnlockType::Gold, nullptr},
                          {kWheel, UnlockType::Diamond, &CarExtraPower::handling},
                          {kRim, UnlockType::Diamond, &CarExtraPower::acceleration},
                          {kBodyKit, UnlockType::Diamond, &CarExtraPower::maxSpeed},
                          {kPlate, UnlockType::Gold, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shop);
        OwnOnlyTheFirst(c.shop);
        Entries(c.shop)[2]->isOwner = true;  // item 3 owned, not equipped
        UIShopBase* shop = Open(c.shop);
        ASSERT_TRUE(shop->_currentItem);
        EXPECT_EQ(shop->_currentItem->itemId(), 1) << "the equipped item is selected on opening";
        EXPECT_TRUE(RaceShown());

        Tap(shop, 2);  // not owned
        EXPECT_EQ(shop->_currentItem->itemId(), 2);
        EXPECT_EQ(Equipped(c.shop), 1);
        EXPECT_TRUE(BuyShown());
        EXPECT_FALSE(RaceShown());
        const CarItemPrice& p = car()->itemPricesList;
        // Colours and plates have one price for the whole kind, while wheels, rims and kits are
        // priced per item at id minus one, so item 2 reads index 1.
        int price = c.shop == kColor   ? p.colorPrice
                    : c.shop == kPlate ? p.platePrice
                    : c.shop == kWheel ? p.wheelPrice[1]
                    : c.shop == kRim   ? p.rimPrice[1]
                                       : p.bodyKitPrice[1];
        EXPECT_EQ(garage->priceText->text(), std::to_string(price));
        EXPECT_EQ(garage->imageCoin->sprite, c.currency == UnlockType::Gold ? garage->goldSprite : garage->diamondSprite);

        Tap(shop, 3);  // owned: equipped with its bonus
        EXPECT_EQ(Equipped(c.shop), 3);
        EXPECT_TRUE(RaceShown());
        if (c.bonus) {
            const ItemDataBase* item = shop->_currentItem->itemData;
            // The field must equal item 3's own extraPower, so nothing may be left in it from the
            // item equipped before.
            EXPECT_FLOAT_EQ(car()->carExtraPowerList.*c.bonus, item->extraPower);
            EXPECT_TRUE(garage->canShowItemPower);
        }
        // Sets the equipped id back behind the shop's back while cell 3 stays selected. If the
        // second tap equipped again, the id would return to 3.
        Equipped(c.shop) = 1;
        Tap(shop, 3);  // the selected cell again: nothing happens
        EXPECT_EQ(Equipped(c.shop), 1);
        garage->backShop();
        // Lets the closing slide finish before the next kind's shop opens.
        Run(1.0f);
    }
}

TEST_F(Shops, BuyingWithExactlyThePriceLeavesNothingAndOneShortOpensTheFreeOfferAndSpendsNothing) {
    // One kind for each currency: colours cost gold, wheels cost diamonds.
    for (Shop s : {kColor, kWheel}) {
        SCOPED_TRACE(s);
        const bool gold = s == kColor;
        // A reference into the saved data, so setting it fills the real purse and reading it after
        // OnBuy shows what was spent.
        int& purse = gold ? hub_->_gameData.goldCollected : hub_->_gameData.diamondCollected;
        OwnOnlyTheFirst(s);
        UIShopBase* shop = Open(s);
        Tap(shop, 2);
        int price = gold ? car()->itemPricesList.colorPrice : car()->itemPricesList.wheelPrice[1];
        // With a price of zero, one short would be a negative purse and the exact payment would
        // prove nothing.
        ASSERT_GT(price, 0);

        purse = price - 1;
        garage->OnBuy();
        EXPECT_EQ(purse, price - 1) << "nothing spent";
        EXPECT_FALSE(Entries(s)[1]->isOwner);
        ASSERT_NE(PopupGift::instance(), nullptr);
        EXPECT_TRUE(PopupGift::instance()->isShow) << "the free offer";
        EXPECT_TRUE(PopupGift::instance()->useAdReward);
        PopupGift::instance()->OnCloseAction();
        Run(1.0f);
        EXPECT_FALSE(Entries(s)[1]->isOwner) << "closing the offer grants nothing";

        // Item 2 is still selected after the offer closes, so Buy can be pressed again without
        // another tap.
        purse = price;
        garage->OnBuy();
        EXPECT_EQ(purse, 0);
        EXPECT_TRUE(Entries(s)[1]->isOwner);
        EXPECT_EQ(Equipped(s), 2);
        EXPECT_TRUE(RaceShown()) << "Buy turns into Race";
        EXPECT_FALSE(BuyShown());
        garage->backShop();
        Run(1.0f);
    }
    // Both purchases are in the save file: the next run reads them back.
    int carId = car()->carId;
    ASSERT_NO_FATAL_FAILURE(NextRun());
    // The car is looked up in the reloaded list, not through car(), so the checks read what came
    // from the file. Car ids count from 1, so car 1 is listCars[0].
    CarModel& again = hub_->carDatas.listCars[static_cast<size_t>(carId - 1)];
    EXPECT_TRUE(again.color[1].isOwner);
    EXPECT_TRUE(again.wheel[1].isOwner);
    EXPECT_EQ(hub_->_gameData.goldCollected, 0);
    EXPECT_EQ(hub_->_gameData.diamondCollected, 0);
}

TEST_F(Shops, TheFreeOfferGrantsTheSelectedItemOnceAfterTheAdAndSaves) {
    OwnOnlyTheFirst(kRim);
    hub_->_gameData.diamondCollected = 0;
    UIShopBase* shop = Open(kRim);
    Tap(shop, 3);
    garage->OnBuy();
    PopupGift* gift = PopupGift::instance();
    ASSERT_TRUE(gift->isShow);
    // Rewards of all kinds arrive on one event, so the popup has to tell its own type from the
    // others.
    ads->OnRewardComplete.Invoke(Pelko::ADTYPE::RentCarGarage);  // another screen's reward
    Run(0.1f);
    EXPECT_FALSE(Entries(kRim)[2]->isOwner);
    ads->OnRewardComplete.Invoke(Pelko::ADTYPE::GiftReward);
    EXPECT_FALSE(Entries(kRim)[2]->isOwner) << "granted on the next update, not inside the ads layer's call";
    // Both gift rewards arrive before a frame has run, so the second one comes while the first
    // grant is still waiting.
    ads->OnRewardComplete.Invoke(Pelko::ADTYPE::GiftReward);  // repeated while sliding out
    Run(0.1f);
    EXPECT_TRUE(Entries(kRim)[2]->isOwner);
    EXPECT_EQ(car()->currentRimIndex, 3);
    EXPECT_EQ(hub_->_gameData.diamondCollected, 0) << "paid by the ad";
    ASSERT_NO_FATAL_FAILURE(NextRun());
    // Relies on the garage having opened on the first car in the list; index 2 is rim 3.
    EXPECT_TRUE(hub_->carDatas.listCars[0].rim[2].isOwner) << "saved at once";
}

TEST_F(Shops, ACarWithAShortPriceListCannotBuyTheItemsItHasNoPriceFor) {
    OwnOnlyTheFirst(kBodyKit);
    // Leaves a price for item 1 only, so item 2 would read past the end of the list.
    car()->itemPricesList.bodyKitPrice.resize(1);
    // Plenty of diamonds, so a refused purchase can only come from the missing price.
    hub_->_gameData.diamondCollected = 100000;
    UIShopBase* shop = Open(kBodyKit);
    // Starts capturing after the shop has opened, so the count covers the tap alone.
    LogCapture log;
    Tap(shop, 2);
    EXPECT_EQ(log.Count("no price for item 2"), 1u);
    EXPECT_FALSE(BuyShown());
    EXPECT_FALSE(RaceShown());
    garage->OnBuy();
    EXPECT_EQ(hub_->_gameData.diamondCollected, 100000);
    EXPECT_FALSE(Entries(kBodyKit)[1]->isOwner);
    // A missing price must not be treated as too little money, which would bring up the free
    // offer.
    EXPECT_FALSE(PopupGift::instance()->isShow);
}

TEST_F(Shops, ClosingPutsTheEquippedItemBackOnTheShowroomCarExceptWithNoKitEquipped) {
    ASSERT_NO_FATAL_FAILURE(LoadShowroom());
    CarGaraManager* dressed = GarageControler::Instance()->Car.get();
    OwnOnlyTheFirst(kWheel);
    UIShopBase* wheels = Open(kWheel);
    // Cleared first, so the value checked after closing must have been written by the shop and not
    // left from earlier.
    car()->carExtraPowerList.handling = 0;
    Tap(wheels, 4);
    EXPECT_EQ(FirstChild(dressed->listWheels[0]), "Tire_04") << "previewed";
    garage->backShop();
    // Checked with no frame run since backShop, so the tyre has to be swapped back within that
    // call.
    EXPECT_EQ(FirstChild(dressed->listWheels[0]), "Tire_01") << "the equipped tyre is back";
    EXPECT_FLOAT_EQ(car()->carExtraPowerList.handling, hub_->wheelList.listWheels[0].extraPower);
    Run(1.0f);  // the main view spawns the car afresh

    // Fetched again because the earlier pointer belongs to the car that was replaced.
    dressed = GarageControler::Instance()->Car.get();
    ASSERT_NE(dressed, nullptr);
    for (Itembase* e : Entries(kBodyKit)) e->isOwner = false;
    // Item ids start at 1, so 0 stands for no kit.
    car()->currentBodykitIndex = 0;
    UIShopBase* kits = Open(kBodyKit);
    EXPECT_FALSE(kits->_currentItem) << "no kit: nothing selected";
    Tap(kits, 2);
    EXPECT_EQ(FirstChild(dressed->bodyKitParent), "BodyKit_02");
    garage->OnColorShop();  // closes the kit shop by opening another
    EXPECT_FALSE(kits->_currentItem);
    // There is no equipped kit to put in its place, so closing the shop leaves the previewed one
    // on the car, while the equipped id stays 0.
    EXPECT_EQ(FirstChild(dressed->bodyKitParent), "BodyKit_02") << "stays until the main view returns";
    EXPECT_EQ(car()->currentBodykitIndex, 0);
}

TEST_F(Shops, ThePlateNumberIsUpperCasedCutToSixCodePointsAndTypedOnlyOnAnOwnedPlate) {
    OwnOnlyTheFirst(kPlate);
    UIShopBase* plates = Open(kPlate);
    InputNumber* input = garage->inputNumber.get();
    ASSERT_NE(input, nullptr);
    EXPECT_TRUE(input->gameObject()->activeSelf());
    EXPECT_TRUE(input->inputObj->activeSelf()) << "owned plate: the field is there";
    Tap(plates, 2);
    EXPECT_FALSE(input->inputObj->activeSelf()) << "a plate not owned takes no number";
    Tap(plates, 1);
    ASSERT_TRUE(input->inputObj->activeSelf());
    Run(0.1f);  // the input has started

    InputField* field = input->userInput.get();
    // The order matters, as the empty entry expects the number stored by the one before it. In the
    // second, each accented letter is two bytes, so the six code points kept take eight bytes; a
    // cut at six bytes would lose GO. The accented letters keep their case, as only ASCII letters
    // are raised.
    struct Case {
        const char* typed;
        const char* stored;
    } cases[] = {{"turbo7", "TURBO7"}, {"\xC3\xA9t\xC3\xA9 go fast", "\xC3\xA9T\xC3\xA9 GO"}, {"", "\xC3\xA9T\xC3\xA9 GO"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        field->SetText(c.typed);
        input->GetText();
        EXPECT_EQ(hub_->_gameData.plateNumberString, c.stored);
    }
    // GetText is not called here, so the upper-casing must come from the field's own change
    // handling.
    field->SetText("ab");
    EXPECT_EQ(field->text(), "AB") << "upper case while typing";
}

TEST_F(Shops, TheItemPowerLineNamesTheStatUpperCasedWithTheBonusInGreen) {
    UIItemPower* power = garage->iItemPower.get();
    ASSERT_NE(power, nullptr);
    TireModel tyre;
    tyre.powerType = ExtraPowerType::Hadling;
    tyre.extraPower = 12.5f;
    power->SetStats(&tyre);
    EXPECT_EQ(power->valueText->text(), "HADLING <COLOR=#33FF33>+12.5%</COLOR>");
    EXPECT_EQ(power->icon->sprite, power->powerIconList[3]);
    EXPECT_TRUE(power->infor->activeSelf());
    // A null item must leave the previous line in place without a crash.
    power->SetStats(nullptr);
    EXPECT_EQ(power->valueText->text(), "HADLING <COLOR=#33FF33>+12.5%</COLOR>");
}

} // namespace
