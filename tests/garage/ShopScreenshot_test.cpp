// Under a display (Xvfb in CI): the five shops open over the garage with their item
// cells, a previewed and an equipped item on the showroom car, a plate number typed in,
// the gift popup's free offer and the rent popup counting down with its ring.
// Checked loosely, by colour over areas of the frame, not pixel by pixel. With
// TURBOLANE_SHOP_SCREENSHOTS set to a folder, every frame checked is written there.
#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"
#include "foundation/data/DataManager.h"
#include "foundation/ui/UIManager.h"
#include "garage/GarageControler.h"
#include "garage/InputNumber.h"
#include "garage/PopupGift.h"
#include "garage/PopupRentCar.h"
#include "garage/UIShopBase.h"
#include "garage/WheelShop.h"
#include "garage/pupGarage.h"
#include "tests/app/GameRun.h"

#include <cstdlib>
#include <functional>
#include <string>

using namespace engine;
using gamerun::Mean;

namespace {

float Brightness(Color c) { return (c.r + c.g + c.b) / 3.0f; }
float Spread(Color a, Color b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

TEST(ShopScreenshot, ShopsGiftOfferAndRentPopupInAWindow) {
    gamerun::DataDir dir("shop-shot");
    GameData saved;
    saved.goldCollected = 50000;
    saved.diamondCollected = 0;
    saved.plateNumberString = "TURBO";
    gamerun::SaveReturningPlayer(dir.path, saved);
    Engine engine;
    auto platform = gamerun::BootWindowOrSkip(engine, dir.path);
    if (!platform) return;
    ASSERT_TRUE(gamerun::RunToGarage(*platform, 1.5f, 2.0f));
    pupGarage* garage = pupGarage::instance();
    ASSERT_NE(garage, nullptr);
    const char* outDir = std::getenv("TURBOLANE_SHOP_SCREENSHOTS");
    auto shot = [&](const std::string& name) {
        auto frame = Screenshot::CaptureLastFrame();
        EXPECT_TRUE(frame.has_value()) << name;
        if (outDir) Screenshot::WriteLastFrame(std::string(outDir) + "/" + name + ".png");
        return frame.value_or(PixelImage{});
    };
    auto garageFrame = shot("garage");

    // Each shop: its strip of cells docks at the bottom; the cells differ from each other.
    const char* names[] = {"color", "wheel", "rim", "bodykit", "plate"};
    const std::function<void()> open[] = {[garage] { garage->OnColorShop(); }, [garage] { garage->OnWheelShop(); },
                                          [garage] { garage->OnRimShop(); }, [garage] { garage->OnBodyKitShop(); },
                                          [garage] { garage->OnPlateShop(); }};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(names[i]);
        open[i]();
        platform->Run(-1, 1.2f);
        auto frame = shot(std::string("shop_") + names[i]);
        ASSERT_GT(frame.width, 0);
        // The strip's first two cells: pictures, not one plain block.
        Color first = Mean(frame, 0.03f, 0.86f, 0.09f, 0.96f), second = Mean(frame, 0.12f, 0.86f, 0.18f, 0.96f);
        Color strip = Mean(frame, 0.0f, 0.84f, 0.60f, 0.99f);
        EXPECT_GT(Spread(first, second) + Spread(first, strip), 0.08f) << "cells show their items";
        // Before, the car strip's dark panel was there with a grey title; now cells are.
        Color before = Mean(garageFrame, 0.03f, 0.86f, 0.09f, 0.96f);
        EXPECT_GT(Spread(first, before), 0.05f);
    }

    // The plate typed in lower case shows on the plate shop's input in upper case.
    ASSERT_TRUE(garage->inputNumber);
    if (InputField* field = garage->inputNumber->userInput.get(); field && field->gameObject()->activeInHierarchy()) {
        field->SetText("go fast");
        garage->inputNumber->GetText();
        platform->Run(-1, 0.5f);
        shot("plate_typed");
        EXPECT_EQ(DataManager::Instance()->_gameData.plateNumberString, "GO FAS");
    }

    // An unowned wheel previewed, and Buy with no diamonds: the free offer.
    garage->OnWheelShop();
    platform->Run(-1, 1.2f);
    auto* wheels = dynamic_cast<WheelShop*>(garage->currentShop.get());
    ASSERT_NE(wheels, nullptr);
    CarModel* car = garage->_currentCar;
    ASSERT_NE(car, nullptr);
    UISelectWheel* unowned = nullptr;
    for (auto& e : car->wheel)
        if (!e.isOwner) unowned = wheels->FindCell(e.id);
    ASSERT_NE(unowned, nullptr);
    wheels->OnWheelChange(unowned);
    platform->Run(-1, 0.8f);
    shot("wheel_preview");
    garage->OnBuy();
    platform->Run(-1, 1.0f);
    auto offer = shot("gift_offer");
    ASSERT_NE(PopupGift::instance(), nullptr);
    EXPECT_TRUE(PopupGift::instance()->isShow);
    // The dialog's frame is dark and the green Free button sits under it.
    Color frameColor = Mean(offer, 0.30f, 0.30f, 0.40f, 0.36f);
    Color free = Mean(offer, 0.46f, 0.73f, 0.54f, 0.77f);
    EXPECT_LT(Brightness(frameColor), 0.2f);
    EXPECT_GT(free.g, free.r + 0.2f);
    PopupGift::instance()->OnCloseAction();
    platform->Run(-1, 1.0f);

    // The rent offer: the ring empties as the count goes down.
    CarModel* other = nullptr;
    for (CarModel& c : DataManager::Instance()->carDatas.listCars)
        if (!c.canUse()) other = &c;
    ASSERT_NE(other, nullptr);
    UIManager::Instance()->ShowRentCar(other, Pelko::ADTYPE::RentCarSuggestion, nullptr);
    platform->Run(-1, 2.0f);
    auto rent = shot("rent_popup");
    PopupRentCar* popup = UIManager::Instance()->popupRentCar.get();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isShow);
    EXPECT_LT(popup->timeCount, popup->timeAutoHide);
    Color ring = Mean(rent, 0.733f, 0.25f, 0.745f, 0.29f);  // its right-hand arc, still full
    EXPECT_GT(ring.r, ring.b + 0.3f) << "the orange countdown ring";
    platform->Shutdown();
}

} // namespace
