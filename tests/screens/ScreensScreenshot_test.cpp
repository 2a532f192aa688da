// Under a display (Xvfb in CI): the screens of the race loop on the main canvas, each
// switched to by its state over the garage, show their title and their buttons where a
// player looks for them (the set-up, pause and lose screens have their own run).
// Checked loosely, by colour over areas of the frame.
// TURBOLANE_SCREENS_SCREENSHOTS=DIR writes each frame there for a person to look at.
#include "engine/core/GameObject.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/app/GameManager.h"
#include "foundation/data/DataManager.h"
#include "foundation/ui/UIManager.h"
#include "garage/UITopBar.h"
#include "race/core/LoseType.h"
#include "foundation/ui/UIAnimBase.h"
#include "foundation/ui/UIScaleAnimBase.h"
#include "screens/PopupLevelUp.h"
#include "screens/UIGiftBox.h"
#include "screens/pupComplete.h"
#include "services/ads/AdsController.h"
#include "tests/app/GameRun.h"

#include <cstdlib>
#include <functional>

using namespace engine;
using gamerun::Mean;
namespace fs = std::filesystem;

namespace {

bool Orange(Color c) { return c.r > 0.7f && c.r > c.b + 0.45f; }
bool Blue(Color c) { return c.b > 0.6f && c.b > c.r + 0.3f; }
bool Purple(Color c) { return c.b > 0.6f && c.r > 0.35f && c.g < c.r; }
bool Green(Color c) { return c.g > 0.45f && c.g > c.r + 0.25f && c.g > c.b + 0.2f; }

// A returning player's game booted in a window and run into the garage; skipped
// without a display (failed when TURBOLANE_REQUIRE_GL asks for one).
class ScreensScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        gamerun::SaveReturningPlayer(dir.path);
        platform = gamerun::BootWindowOrSkip(engine, dir.path);
        if (!platform) return;
        ASSERT_TRUE(gamerun::RunToGarage(*platform, 1.0f, 1.5f));
    }
    void TearDown() override {
        if (platform) platform->Shutdown();
    }

    gamerun::DataDir dir{"screens-shot"};
    Engine engine;
    std::unique_ptr<Platform> platform;
};

TEST_F(ScreensScreenshot, EachScreenOfTheRaceLoopShowsItsTitleAndButtons) {
    UIManager* ui = UIManager::Instance();

    const char* out = std::getenv("TURBOLANE_SCREENS_SCREENSHOTS");
    struct Shot {
        const char* name;
        std::function<void()> open;
        std::function<void(const PixelImage&)> check;
    };
    // Titles sit in the upper third, main buttons (orange) and side buttons (blue) below.
    const Shot shots[] = {
        {"complete", [ui, this] {
             ui->OnPrepareCompleteMission(1.2f, 14, 200, 3);
             ui->SetUIActive(UIGameState::Complete);
             platform->Run(-1, 5);  // past the gift box and the count-up, to the buttons
         },
         [](const PixelImage& f) {
             EXPECT_TRUE(Blue(Mean(f, 0.2f, 0.86f, 0.32f, 0.94f)));     // HOME
             EXPECT_TRUE(Orange(Mean(f, 0.7f, 0.86f, 0.82f, 0.94f)));   // NEXT
             // The title in the upper band is orange text on the dark panel.
             EXPECT_GT(Mean(f, 0.25f, 0.08f, 0.75f, 0.2f).r, Mean(f, 0.25f, 0.55f, 0.75f, 0.6f).r + 0.03f);
         }},
    };
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.name);
        s.open();
        platform->Run(-1, 1.5f);
        auto frame = Screenshot::CaptureLastFrame();
        ASSERT_TRUE(frame.has_value());
        if (out) Screenshot::WriteLastFrame(fs::path(out) / (std::string(s.name) + ".png"));
        s.check(*frame);
    }
}

// A Mission win's result screen through its whole show, as a player sees it over the
// garage: the gift box filling from 80, its offer at 100, the reward lines counting up
// after the claim, the level bar and badge of the level-up, and after X3Gold the garage
// with the paid total in its top bar.
TEST_F(ScreensScreenshot, AMissionWinFillsTheGiftBoxCountsUpLevelsUpAndX3GoldPays) {
    UIManager* ui = UIManager::Instance();
    GameManager* gm = GameManager::Instance();
    DataManager* hub = DataManager::Instance();
    Pelko::AdsController* ads = Pelko::AdsController::instance();
    ASSERT_TRUE(ui && gm && hub && ads);
    pupComplete* screen = ui->Complete.get();
    ASSERT_NE(screen, nullptr);
    const char* out = std::getenv("TURBOLANE_SCREENS_SCREENSHOTS");
    auto shot = [&](const char* name) {
        auto frame = Screenshot::CaptureLastFrame();
        EXPECT_TRUE(frame.has_value()) << name;
        if (out) Screenshot::WriteLastFrame(fs::path(out) / (std::string(name) + ".png"));
        return frame.value_or(PixelImage{});
    };

    // The race just won, as the race flow leaves it: level 1, the box at 80.
    PlayerPrefs::SetInt(UIGiftBox::kProcessKey, 80);
    gm->_isOnRace = true;
    int level = hub->_gameData.playerLevel;
    ui->OnPrepareCompleteMission(2.346f, 12.9f, 35.5f, hub->_gameData.currentLevel);
    int gold = hub->_gameData.goldCollected;
    ui->SetUIActive(UIGameState::Complete);

    // Each step waits for what it shows, not for a time: a loaded machine draws fewer frames.
    auto until = [&](const std::function<bool()>& done) {
        for (int step = 0; step < 1200; ++step) {
            if (done()) return true;
            platform->Run(-1, 0.05f);
        }
        return done();
    };
    UIGiftBox* box = screen->uIGiftBox.get();
    ASSERT_TRUE(until([&] { return box->boxFill->fillAmount() >= 0.9f; }));
    PixelImage filling = shot("complete_gift_filling");
    EXPECT_TRUE(Purple(Mean(filling, 0.36f, 0.43f, 0.55f, 0.5f)));  // the fill, well past half

    ASSERT_TRUE(until([&] {
        return box->offering() && box->btnGroupAnim->transform()->localScale().x == 1.0f &&
               box->btnGroupAnim->transform()->localPosition().y == box->btnGroupAnim->orginPos.y;
    }));
    PixelImage offer = shot("complete_gift_offer");
    EXPECT_TRUE(Blue(Mean(offer, 0.31f, 0.73f, 0.45f, 0.8f)));   // NO THANKS
    EXPECT_TRUE(Green(Mean(offer, 0.55f, 0.73f, 0.69f, 0.8f)));  // CLAIM

    ads->OnRewardComplete.Invoke(Pelko::ADTYPE::ClaimGiftBox);
    ASSERT_TRUE(until([&] { return std::atoi(screen->toltalGold->text().c_str()) > screen->totalBaseValue / 4; }));
    PixelImage counting = shot("complete_counting_up");
    EXPECT_FALSE(Green(Mean(counting, 0.55f, 0.73f, 0.69f, 0.8f)));  // the offer is gone
    EXPECT_LT(std::atoi(screen->toltalGold->text().c_str()), screen->totalBaseValue);

    PopupLevelUp* levelPanel = screen->popupLevelUp.get();
    ASSERT_TRUE(until([&] { return screen->homeBtn->gameObject()->activeInHierarchy(); }));
    ASSERT_TRUE(until([&] { return levelPanel->levelProcess->value() > 0.3f; }));  // filling toward the level-up
    PixelImage bar = shot("complete_level_bar");
    EXPECT_TRUE(Blue(Mean(bar, 0.2f, 0.86f, 0.32f, 0.94f)));    // HOME
    EXPECT_TRUE(Orange(Mean(bar, 0.7f, 0.86f, 0.82f, 0.94f)));  // NEXT
    ASSERT_TRUE(until([&] {
        Transform* badge = levelPanel->levelAnim->transform();
        return badge->gameObject()->activeInHierarchy() && badge->localScale().x == 1.0f &&
               levelPanel->levelText->text() == std::to_string(level + 1);
    }));
    PixelImage badge = shot("complete_level_up");
    EXPECT_TRUE(Orange(Mean(badge, 0.72f, 0.74f, 0.83f, 0.8f)));  // the LEVEL UP badge

    ads->OnRewardComplete.Invoke(Pelko::ADTYPE::X3Gold);
    EXPECT_EQ(hub->_gameData.goldCollected, gold + 2 * screen->totalBaseValue);
    UITopBar* top = FindObjectOfType<UITopBar>(true);
    ASSERT_TRUE(top && top->playerCoin);
    // The garage comes back and its counter arrives at the paid balance.
    ASSERT_TRUE(until([&] {
        return ui->lastStateActive == UIGameState::Garage &&
               top->playerCoin->text() == std::to_string(hub->_gameData.goldCollected);
    }));
    shot("complete_x3_paid");
}

} // namespace
