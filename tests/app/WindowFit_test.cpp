// Under a display (Xvfb in CI): the garage and the race HUD fit windows from 4:3 to 21:9.
// Every control a player can see lies wholly inside the window (controls in scrolled lists
// are the lists' business, and panels parked wholly off-screen are left out). TURBOLANE_FIT_SCREENSHOTS=DIR writes the frames.
#include "engine/core/GameObject.h"
#include "engine/render/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "foundation/app/GameManager.h"
#include "race/core/GameController.h"
#include "race/core/SelectControl.h"
#include "race/core/UIIngameController.h"
#include "foundation/ui/UIScaleAnimBase.h"
#include "screens/pupComplete.h"
#include "tests/app/GameRun.h"
#include "tests/app/WindowFit.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

using windowfit::CutTexts;
using windowfit::OutsideTheWindow;
using windowfit::Shot;
using windowfit::WindowSize;

// One window size per test, so each boots on its own and the sizes run side by side.
class WindowFit : public ::testing::TestWithParam<WindowSize> {};

TEST_P(WindowFit, TheGarageAndTheRaceHudFitTheWindow) {
    const WindowSize size = GetParam();
    const std::string tag = windowfit::Tag(size);
    SCOPED_TRACE(tag);
    gamerun::DataDir dir(("fit-" + tag).c_str());
    gamerun::SaveReturningPlayer(dir.path);
    Engine engine;
    auto platform = gamerun::BootWindowOrSkip(engine, dir.path, size.width, size.height);
    if (!platform) return;
    ASSERT_TRUE(gamerun::RunToGarage(*platform, 1.0f, 3.0f));
    const Vector2 screen = Canvas::ScreenSize();
    EXPECT_EQ(std::vector<std::string>{}, OutsideTheWindow(screen.x, screen.y)) << "garage";
    EXPECT_EQ(std::vector<std::string>{}, CutTexts(screen.x, screen.y)) << "garage";
    Shot("garage-" + tag + ".png");

    GameManager* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    gm->OnRace();
    platform->Run(-1, 0.5f);
    UIIngameController* hud = FindObjectOfType<UIIngameController>(true);
    ASSERT_NE(hud, nullptr);
    for (int i = 0; i < 40; ++i) {
        platform->Run(-1, 0.25f);
        if (SelectControl* choice = hud->selectControlUI.get(); choice && choice->gameObject()->activeInHierarchy())
            choice->OnSelectButton();
        if (hud->levelHardOpen()) hud->OnContinueGame();
    }
    EXPECT_EQ(std::vector<std::string>{}, OutsideTheWindow(screen.x, screen.y)) << "race";
    EXPECT_EQ(std::vector<std::string>{}, CutTexts(screen.x, screen.y)) << "race";
    Shot("race-" + tag + ".png");
    // Resized during the race and back: the controls come back with the window.
    platform->window()->SetSize(size.width / 2 + 200, size.height / 2 + 100);
    platform->Run(-1, 0.5f);
    const Vector2 small = Canvas::ScreenSize();
    EXPECT_EQ(std::vector<std::string>{}, OutsideTheWindow(small.x, small.y)) << "race, resized";
    EXPECT_EQ(std::vector<std::string>{}, CutTexts(small.x, small.y)) << "race, resized";
    platform->window()->SetSize(size.width, size.height);
    platform->Run(-1, 0.5f);
    EXPECT_EQ(std::vector<std::string>{}, OutsideTheWindow(screen.x, screen.y)) << "race, resized back";
    EXPECT_EQ(std::vector<std::string>{}, CutTexts(screen.x, screen.y)) << "race, resized back";
    platform->Shutdown();
}

INSTANTIATE_TEST_SUITE_P(FourByThreeToTwentyOneByNine, WindowFit,
                         ::testing::Values(WindowSize{800, 600}, WindowSize{1920, 1080}, WindowSize{2560, 1080},
                                           WindowSize{1800, 700}),
                         windowfit::TestName);

// A won mission's result screen, its buttons up, in the narrowest and the widest window.
class ResultFit : public ::testing::TestWithParam<WindowSize> {};

TEST_P(ResultFit, TheResultScreenFitsTheWindow) {
    const WindowSize size = GetParam();
    const std::string tag = windowfit::Tag(size);
    SCOPED_TRACE(tag);
    gamerun::DataDir dir(("fit-result-" + tag).c_str());
    gamerun::SaveReturningPlayer(dir.path);
    Engine engine;
    auto platform = gamerun::BootWindowOrSkip(engine, dir.path, size.width, size.height);
    if (!platform) return;
    ASSERT_TRUE(gamerun::RunToGarage(*platform, 1.0f, 1.0f));
    GameManager::Instance()->OnRace();
    UIIngameController* hud = nullptr;
    for (int i = 0; i < 400 && !(hud && hud->isRacing); ++i) {
        platform->Run(-1, 0.05f);
        hud = FindObjectOfType<UIIngameController>(true);
        if (SelectControl* c = hud ? hud->selectControlUI.get() : nullptr;
            c && c->gameObject()->activeInHierarchy() && c->canSelect)
            c->OnSelectButton();
    }
    ASSERT_TRUE(hud && hud->isRacing);
    platform->Run(-1, 1.0f);  // the race itself goes live after the HUD
    GameController::Instance()->OnCompleteTrigger();
    pupComplete* result = UIManager::Instance()->Complete.get();
    ASSERT_NE(result, nullptr);
    // The buttons come up and the title lands (its pop-in starts ten times too large).
    auto settled = [&] { return windowfit::Landed(result->nextBtn.get()) && windowfit::Landed(result->animTransform.get()); };
    ASSERT_TRUE(windowfit::RunUntil(*platform, settled, 60))
        << "the result screen's buttons came up and its title landed; Next active "
        << result->nextBtn->gameObject()->activeInHierarchy() << ", scale " << result->nextBtn->transform()->localScale().x
        << ", title scale " << result->animTransform->transform()->localScale().x;
    platform->Run(-1, 0.5f);  // the panel's last shake
    const Vector2 screen = Canvas::ScreenSize();
    EXPECT_EQ(std::vector<std::string>{}, OutsideTheWindow(screen.x, screen.y)) << "result";
    EXPECT_EQ(std::vector<std::string>{}, CutTexts(screen.x, screen.y)) << "result";
    Shot("result-" + tag + ".png");
    platform->Shutdown();
}

INSTANTIATE_TEST_SUITE_P(FourByThreeAndTwentyOneByNine, ResultFit,
                         ::testing::Values(WindowSize{800, 600}, WindowSize{2560, 1080}),
                         windowfit::TestName);

} // namespace
