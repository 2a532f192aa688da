// Esc as a desktop player uses it: it leaves an open shop in the garage, closes a popup over
// the garage, pauses a live race and, on the pause screen, goes back to the race.
#include "engine/input/InputInjector.h"
#include "foundation/app/GameManager.h"
#include "foundation/ui/UIManager.h"
#include "garage/UIShopBase.h"
#include "garage/pupGarage.h"
#include "race/core/SelectControl.h"
#include "race/core/UIIngameController.h"
#include "screens/pupRate.h"
#include "tests/app/GameRun.h"

using namespace engine;

namespace {

// Two frames pass with the key down and two with it up, so a later tap counts as a new press and
// not as the same key still held.
void TapEscape(Platform& platform) {
    InputInjector::PressKey(KeyCode::Escape);
    platform.Run(2);
    InputInjector::ReleaseKey(KeyCode::Escape);
    platform.Run(2);
}

// All four uses share one boot, so each step starts from the state the one before left: the shop
// and the popup must be gone before the race starts.
TEST(BackKey, LeavesAShopClosesAPopupPausesARaceAndResumesIt) {
    gamerun::DataDir dir("back-key");
    gamerun::SaveReturningPlayer(dir.path);
    Engine engine;
    auto platform = gamerun::Boot(engine, dir.path, false);
    ASSERT_TRUE(gamerun::RunToGarage(*platform, 0.5f, 3.0f));
    UIManager* ui = UIManager::Instance();
    pupGarage* garage = pupGarage::instance();
    ASSERT_NE(garage, nullptr);

    garage->OnPlateShop();
    platform->Run(-1, 1.0f);
    ASSERT_TRUE(garage->currentShop);
    TapEscape(*platform);
    platform->Run(-1, 1.0f);
    EXPECT_FALSE(garage->currentShop) << "Esc left the shop";
    EXPECT_EQ(ui->lastStateActive, UIGameState::Garage);

    ui->ShowRate(nullptr);
    platform->Run(-1, 1.0f);
    ASSERT_TRUE(ui->_pupRate->isShow);
    TapEscape(*platform);
    platform->Run(-1, 1.0f);
    EXPECT_FALSE(ui->_pupRate->isShow) << "Esc closed the popup";
    // The state stays Garage under the popup, so isShow tells whether it closed; this line checks
    // that the same Esc did not also leave the garage.
    EXPECT_EQ(ui->lastStateActive, UIGameState::Garage);

    GameManager::Instance()->OnRace();
    // Looked up before any frame has run since OnRace, so the HUD must already exist by then.
    UIIngameController* hud = FindObjectOfType<UIIngameController>(true);
    ASSERT_NE(hud, nullptr);
    // At most 40 steps of 0.25 s, so 10 s of game time; a race that never goes live fails the
    // assertion below instead of hanging.
    for (int i = 0; i < 40 && !ui->isRace(); ++i) {
        platform->Run(-1, 0.25f);
        if (SelectControl* choice = hud->selectControlUI.get(); choice && choice->gameObject()->activeInHierarchy())
            choice->OnSelectButton();
        if (hud->levelHardOpen()) hud->OnContinueGame();
    }
    ASSERT_TRUE(ui->isRace());
    platform->Run(-1, 1.0f);
    TapEscape(*platform);
    platform->Run(-1, 1.0f);
    EXPECT_EQ(ui->lastStateActive, UIGameState::Setting) << "Esc paused the race";
    TapEscape(*platform);
    platform->Run(-1, 1.0f);
    EXPECT_EQ(ui->lastStateActive, UIGameState::Ingame) << "and Esc again went back to it";
    platform->Shutdown();
}

} // namespace
