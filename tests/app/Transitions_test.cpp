// One screen handing over to the next, frame by frame: the garage stays in place while
// the settings open and close over it, the countdown of the first race never shows
// through the closing steering choice, and the countdown after a pause never shows
// through the fading pause menu. With TURBOLANE_TRANSITION_SCREENSHOTS set to a
// folder and a display, the frames of both hand-overs are written there.
#include "engine/core/GameObject.h"
#include "foundation/app/GameManager.h"
#include "engine/ui/RectTransform.h"
#include "foundation/ui/UILoading.h"
#include "garage/pupGarage.h"
#include "race/core/SelectControl.h"
#include "race/core/UIIngameController.h"
#include "screens/pupSetting.h"
#include "tests/app/GameRun.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace engine;

namespace {

bool Up(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }

TEST(Transitions, SettingsChoiceAndPauseMenuNeverShowThroughTheScreensTheyHandOverTo) {
    gamerun::DataDir dir("transitions");
    gamerun::SaveReturningPlayer(dir.path);
    Engine engine;
    const char* outDir = std::getenv("TURBOLANE_TRANSITION_SCREENSHOTS");
    auto platform = gamerun::Boot(engine, dir.path, outDir != nullptr, 1280, 720);
    ASSERT_TRUE(gamerun::RunToGarage(*platform, 1.0f, 1.0f));
    int n = 0;
    auto shot = [&](const char* tag) {
        if (!outDir || platform->headless()) return;
        char name[64];
        std::snprintf(name, sizeof name, "/%02d-%s.png", n++, tag);
        Screenshot::WriteLastFrame(outDir + std::string(name));
    };

    // The settings fade over the garage and away; the garage (its top bar with it) never
    // slides across the screen meanwhile.
    pupGarage* garage = pupGarage::instance();
    ASSERT_NE(garage, nullptr);
    RectTransform* garageRect = RectTransform::Of(garage->transform());
    ASSERT_NE(garageRect, nullptr);
    auto garageInPlace = [&](const char* when, int frame) {
        const Vector2 at = garageRect->anchoredPosition();
        EXPECT_TRUE(std::abs(at.x) < 0.5f && std::abs(at.y) < 0.5f)
            << when << " frame " << frame << ": the garage at " << at.x << ", " << at.y;
    };
    UIManager::Instance()->ShowSetting(false);
    for (int i = 0; i < 30; ++i) {
        platform->Run(1);
        if (i % 6 == 0) shot("settings-open");
        garageInPlace("settings opening", i);
    }
    UIManager::Instance()->Settings->OnCancel();
    for (int i = 0; i < 30; ++i) {
        platform->Run(1);
        if (i % 6 == 0) shot("settings-close");
        garageInPlace("settings closing", i);
    }
    EXPECT_EQ(UIManager::Instance()->lastStateActive, UIGameState::Garage);

    // The first mission race asks how to steer once the loading screen has gone.
    GameManager::Instance()->OnRace();
    UIIngameController* hud = nullptr;
    SelectControl* choice = nullptr;
    for (int i = 0; i < 400 && !choice; ++i) {
        platform->Run(-1, 0.05f);
        hud = FindObjectOfType<UIIngameController>(true);
        SelectControl* c = hud ? hud->selectControlUI.get() : nullptr;
        if (c && c->gameObject()->activeInHierarchy() && !UILoading::Instance()->isShow) choice = c;
    }
    ASSERT_NE(choice, nullptr) << "the steering choice came up";
    platform->Run(-1, 0.3f);
    shot("choice");
    ASSERT_TRUE(choice->content);
    choice->OnSelectButton();
    bool counted = false;
    for (int i = 0; i < 90 && choice->gameObject()->activeInHierarchy(); ++i) {
        platform->Run(1);
        if (i % 6 == 0) shot("choice-closing");
        counted |= Up(hud->countDownPannel);
        EXPECT_FALSE(Up(hud->countDownPannel) && Up(choice->content)) << "frame " << i << ": the choice over the countdown";
    }
    EXPECT_TRUE(counted) << "the countdown started while the choice's backdrop faded";
    EXPECT_FALSE(choice->gameObject()->activeInHierarchy());

    // Paused after the countdown, then continued from the pause menu.
    ASSERT_TRUE([&] {
        for (int i = 0; i < 200 && !hud->isRacing; ++i) platform->Run(-1, 0.05f);
        return hud->isRacing;
    }());
    platform->Run(-1, 1.0f);
    hud->OnPauseClick();
    platform->Run(-1, 1.0f);
    pupSetting* menu = UIManager::Instance()->Settings.get();
    ASSERT_TRUE(menu && menu->gameObject()->activeInHierarchy());
    shot("paused");
    menu->OnContinueGame();
    counted = false;
    for (int i = 0; i < 90; ++i) {
        platform->Run(1);
        if (i % 6 == 0) shot("resume");
        counted |= Up(hud->countDownPannel);
        EXPECT_FALSE(Up(hud->countDownPannel) && menu->gameObject()->activeInHierarchy())
            << "frame " << i << ": the pause menu over the countdown";
    }
    EXPECT_TRUE(counted) << "the countdown after the pause";
}

} // namespace
