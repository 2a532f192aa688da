// Under a display (Xvfb in CI): the car strip shows a rendered picture of every car with
// locks on the ones not owned; buying a car for gold counts the gold down and makes it
// usable; buying upgrades changes the stats panel and a full line reads "MAX".
// Checked loosely, by colour over areas of the frame and by what the widgets hold.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/data/DataManager.h"
#include "garage/CarGarage.h"
#include "garage/CarInfor.h"
#include "garage/CarThumbnails.h"
#include "garage/UISelectCar.h"
#include "garage/UITopBar.h"
#include "garage/UIUpgradeItem.h"
#include "garage/Upgrade.h"
#include "garage/pupGarage.h"
#include "tests/app/GameRun.h"

#include <cmath>
#include <cstdlib>

using namespace engine;
using gamerun::Mean;

namespace {

float Brightness(Color c) { return (c.r + c.g + c.b) / 3.0f; }

void Keep(const char* env) {
    if (const char* out = std::getenv(env)) Screenshot::WriteLastFrame(out);
}

// How many pixels of a picture are drawn (not the clear background).
int Opaque(const Sprite& s) {
    const Texture& t = *s.texture;
    int n = 0;
    for (size_t i = 3; i < t.pixels().size(); i += 4) n += t.pixels()[i] > 128;
    return n;
}

TEST(CarListScreenshot, TheStripShowsEveryCarAndBuyingAndUpgradingShow) {
    gamerun::DataDir dir("carlist-shot");
    GameData saved;
    saved.goldCollected = 6000;
    gamerun::SaveReturningPlayer(dir.path, saved);
    Engine engine;
    auto platform = gamerun::BootWindowOrSkip(engine, dir.path);
    if (!platform) return;
    ASSERT_TRUE(gamerun::RunToGarage(*platform, 1.5f, 2.0f));
    pupGarage* garage = pupGarage::instance();
    ASSERT_NE(garage, nullptr);
    CarGarage* list = garage->carGarage.get();
    ASSERT_NE(list, nullptr);
    DataManager* hub = DataManager::Instance();
    ASSERT_NE(hub, nullptr);

    // Every car has its own picture; only the first car is owned at the start.
    const auto& cells = list->cells();
    ASSERT_EQ(cells.size(), hub->carDatas.listCars.size());
    for (const auto& c : cells) {
        SCOPED_TRACE(c->carData()->name);
        ASSERT_TRUE(c->CarThumb->sprite);
        EXPECT_GT(Opaque(*c->CarThumb->sprite), CarThumbnails::kWidth * CarThumbnails::kHeight / 10);
        EXPECT_EQ(c->carLock->activeSelf(), !c->carData()->canUse());
    }
    EXPECT_NE(cells[0]->CarThumb->sprite, cells[1]->CarThumb->sprite);
    auto strip = Screenshot::CaptureLastFrame();
    ASSERT_TRUE(strip.has_value());
    Keep("TURBOLANE_CARLIST_SCREENSHOT");

    // Browse the second car (4000 gold) and buy it.
    UISelectCar* marlin = cells[1].get();
    marlin->selectCarBtn->onClick.Invoke();
    platform->Run(-1, 1.0f);
    EXPECT_TRUE(garage->btnBuy->activeSelf());
    EXPECT_EQ(garage->priceText->text(), "4000");
    auto browsing = Screenshot::CaptureLastFrame();
    ASSERT_TRUE(browsing.has_value());
    Keep("TURBOLANE_CARLIST_BROWSE_SCREENSHOT");
    garage->OnBuy();
    platform->Run(-1, 0.5f);
    EXPECT_NE(garage->topBar->playerCoin->text(), "2000") << "still counting down";
    EXPECT_EQ(hub->_gameData.goldCollected, 2000);
    // The count takes a second of game time, which a loaded machine may stretch.
    for (int i = 0; i < 20 && garage->topBar->playerCoin->text() != "2000"; ++i) platform->Run(-1, 0.5f);
    EXPECT_EQ(garage->topBar->playerCoin->text(), "2000");
    EXPECT_TRUE(marlin->carData()->isOwner);
    EXPECT_FALSE(marlin->carLock->activeSelf());
    EXPECT_TRUE(garage->btnRace->activeSelf());
    EXPECT_EQ(hub->currentCarIndex(), 2);
    auto bought = Screenshot::CaptureLastFrame();
    ASSERT_TRUE(bought.has_value());
    Keep("TURBOLANE_CARLIST_BOUGHT_SCREENSHOT");

    // Three speed levels fill the line; the stats panel shows the faster car.
    std::string before = garage->carInfor->speed->text();
    garage->OnUpgrade(false);
    platform->Run(-1, 1.2f);
    Upgrade* upgrade = garage->upgrade.get();
    ASSERT_NE(upgrade, nullptr);
    for (int i = 0; i < 3; ++i) {
        upgrade->speedUpgrade->m_button->onClick.Invoke();
        platform->Run(-1, 0.7f);
    }
    EXPECT_EQ(upgrade->speedUpgrade->priceText->text(), "MAX");
    EXPECT_FALSE(upgrade->speedUpgrade->m_button->interactable());
    EXPECT_NE(garage->carInfor->speed->text(), before);
    EXPECT_EQ(hub->_gameData.goldCollected, 500);
    auto docked = [&] {
        return std::abs(garage->UiUpgrate->transform()->localPosition().y - garage->bottom->localPosition().y) < 1.0f;
    };
    for (int i = 0; i < 20 && !docked(); ++i) platform->Run(-1, 0.5f);
    platform->Run(-1, 0.2f);
    auto upgraded = Screenshot::CaptureLastFrame();
    ASSERT_TRUE(upgraded.has_value());
    Keep("TURBOLANE_CARLIST_UPGRADE_SCREENSHOT");
    platform->Shutdown();
    platform.reset();

    // The strip (bottom middle) holds lit pictures, brighter than the strip's dark panel.
    Color cars = Mean(*strip, 0.25f, 0.86f, 0.55f, 0.92f);
    EXPECT_GT(Brightness(cars), 0.12f);
    // The Buy button is green while the car is browsed, the Race button orange after.
    Color buy = Mean(*browsing, 0.83f, 0.88f, 0.93f, 0.94f);
    Color race = Mean(*bought, 0.83f, 0.88f, 0.93f, 0.94f);
    EXPECT_GT(buy.g, buy.r);
    EXPECT_GT(race.r, race.b + 0.4f);
    // In the upgrade view the rows stand at the bottom where the strip was: the right end
    // of the acceleration row's green buy button.
    Color row = Mean(*upgraded, 0.43f, 0.935f, 0.445f, 0.975f);
    EXPECT_GT(row.g, row.r + 0.2f);
    EXPECT_GT(row.g, row.b + 0.2f);
}

} // namespace
