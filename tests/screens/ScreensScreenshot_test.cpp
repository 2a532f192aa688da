// Under a display (Xvfb in CI): the screens of the race loop on the main canvas, each
// switched to by its state over the garage, show their title and their buttons where a
// player looks for them. Checked loosely, by colour over areas of the frame.
// TURBOLANE_SCREENS_SCREENSHOTS=DIR writes each frame there for a person to look at.
#include "engine/core/GameObject.h"
#include "foundation/ui/UIManager.h"
#include "race/core/LoseType.h"
#include "tests/app/GameRun.h"

#include <cstdlib>
#include <functional>

using namespace engine;
using gamerun::Mean;
namespace fs = std::filesystem;

namespace {

bool Orange(Color c) { return c.r > 0.7f && c.r > c.b + 0.45f; }
bool Blue(Color c) { return c.b > 0.6f && c.b > c.r + 0.3f; }

TEST(ScreensScreenshot, EachScreenOfTheRaceLoopShowsItsTitleAndButtons) {
    gamerun::DataDir dir("screens-shot");
    gamerun::SaveReturningPlayer(dir.path);
    Engine engine;
    auto platform = gamerun::Boot(engine, dir.path, true);
    if (platform->headless()) {
        if (std::getenv("TURBOLANE_REQUIRE_GL")) FAIL() << "TURBOLANE_REQUIRE_GL is set but no GL window opened";
        GTEST_SKIP() << "no display with OpenGL 3.3";
    }
    ASSERT_TRUE(gamerun::RunToGarage(*platform, 1.0f, 1.5f));
    UIManager* ui = UIManager::Instance();

    const char* out = std::getenv("TURBOLANE_SCREENS_SCREENSHOTS");
    struct Shot {
        const char* name;
        std::function<void()> open;
        std::function<void(const PixelImage&)> check;
    };
    // Titles sit in the upper third, main buttons (orange) and side buttons (blue) below.
    const Shot shots[] = {
        {"select_level", [ui] { ui->SetUIActive(UIGameState::SelectLevel); },
         [](const PixelImage& f) {
             EXPECT_TRUE(Orange(Mean(f, 0.39f, 0.65f, 0.44f, 0.72f)));  // PLAY
             EXPECT_TRUE(Blue(Mean(f, 0.415f, 0.81f, 0.45f, 0.87f)));   // BACK
         }},
        {"settings", [ui] { ui->ShowSetting(true); },
         [](const PixelImage& f) {
             EXPECT_TRUE(Orange(Mean(f, 0.39f, 0.43f, 0.44f, 0.53f)));  // RESUME
             EXPECT_TRUE(Blue(Mean(f, 0.415f, 0.61f, 0.45f, 0.69f)));   // HOME
         }},
        {"lose", [ui] {
             ui->SetLostType(LoseType::Crash, ModeOption::Mission, false);
             ui->SetUIActive(UIGameState::Lose);
         },
         [](const PixelImage& f) {
             EXPECT_TRUE(Orange(Mean(f, 0.53f, 0.67f, 0.58f, 0.77f)));  // REPLAY
             EXPECT_TRUE(Blue(Mean(f, 0.26f, 0.67f, 0.31f, 0.77f)));    // HOME
         }},
        {"complete", [ui, &platform] {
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
    platform->Shutdown();
}

} // namespace
