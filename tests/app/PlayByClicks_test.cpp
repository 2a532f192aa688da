// The race loop played with the mouse, as a person at the window plays it: clicks on the
// race set-up's Mission tile and two-way button, the HUD's pause button, Continue and,
// after the race, Home land on their buttons and move the game on. Headless, with the screen the canvases measure
// set to 1920x1080.
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "foundation/app/GameManager.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UILoading.h"
#include "race/core/SelectControl.h"
#include "race/core/UIIngameController.h"
#include "screens/PupGacha.h"
#include "screens/UISelectLevel.h"
#include "screens/pupSetting.h"
#include "tests/app/GameRun.h"

#include <functional>

using namespace engine;

namespace {

class PlayByClicks : public ::testing::Test {
protected:
    void SetUp() override { Canvas::SetScreenSizeOverride({1920, 1080}); }
    void TearDown() override { Canvas::SetScreenSizeOverride({0, 0}); }

    // Runs until `done` holds, for at most `seconds`.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 10) && !done(); ++i) platform->Run(-1, 0.1f);
        return done();
    }
    // A left click at the centre of the object at `path` under `root`.
    void Click(Transform* root, std::string_view path) {
        Transform* t = root ? root->Find(path) : nullptr;
        ASSERT_NE(t, nullptr) << path;
        Vector3 at = t->position();
        gamerun::ClickAt(*platform, Vector2(at.x, at.y));
    }
    UIGameState State() { return UIManager::Instance() ? UIManager::Instance()->lastStateActive : UIGameState::NONE; }

    gamerun::DataDir dir{"clicks"};
    Engine engine;
    std::unique_ptr<Platform> platform;
};

TEST_F(PlayByClicks, PlayPauseResumeAndHomeAreClickable) {
    gamerun::SaveReturningPlayer(dir.path);
    platform = gamerun::Boot(engine, dir.path, false);
    ASSERT_TRUE(RunUntil([&] { return State() == UIGameState::Garage; }, 20));
    UIManager* ui = UIManager::Instance();
    platform->Run(-1, 1);
    if (auto* wheel = FindObjectOfType<PupGacha>(true)) wheel->OnClose();
    platform->Run(-1, 1.5f);

    ui->SetUIActive(UIGameState::SelectLevel);
    platform->Run(-1, 1);
    Click(ui->selectLevel->transform(), "PopupSelectMode/Viewport/Content/Mission");
    platform->Run(-1, 1);
    Click(ui->selectLevel->transform(), "PopupSelectTheme/TwoWay");
    platform->Run(-1, 0.5f);
    EXPECT_TRUE(GameManager::Instance()->_isOnRace);
    UIIngameController* hud = nullptr;
    // The first Mission race asks for the steering first.
    ASSERT_TRUE(RunUntil([&] {
        hud = UIIngameController::Instance();
        return hud && hud->selectControlUI && hud->selectControlUI->gameObject()->activeInHierarchy();
    }, 30));
    ASSERT_TRUE(RunUntil([&] { return !ui->uILoading->gameObject()->activeInHierarchy(); }, 10));
    Click(hud->transform(), "SelectControl/Content/Buttons");
    ASSERT_TRUE(RunUntil([&] { return State() == UIGameState::Ingame && hud->isRacing; }, 30));

    Click(hud->transform(), "TopRight/Pause");
    EXPECT_EQ(State(), UIGameState::Setting);
    platform->Run(-1, 1);
    EXPECT_TRUE(ui->Settings->inGame);
    Click(ui->Settings->transform(), "btnPause/Continue");
    EXPECT_EQ(State(), UIGameState::Ingame);
    platform->Run(-1, 0.5f);
    EXPECT_TRUE(hud->countDownPannel->activeInHierarchy());  // the countdown comes again

    platform->Run(-1, 4);
    Click(hud->transform(), "TopRight/Pause");
    platform->Run(-1, 1);
    Click(ui->Settings->transform(), "btnPause/Home");
    EXPECT_TRUE(RunUntil([&] { return State() == UIGameState::Garage && !GameManager::Instance()->_isOnRace; }, 10));
    platform->Shutdown();
}

} // namespace
