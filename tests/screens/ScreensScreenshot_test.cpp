// Under a display (Xvfb in CI): the screens of the race loop on the main canvas, each
// switched to by its state over the garage, show their title and their buttons where a
// player looks for them. Checked loosely, by colour over areas of the frame.
// TURBOLANE_SCREENS_SCREENSHOTS=DIR writes each frame there for a person to look at.
#include "engine/core/Engine.h"
#include "engine/io/Application.h"
#include "engine/platform/Platform.h"
#include "engine/render/Screenshot.h"
#include "foundation/data/FileDataHelper.h"
#include "foundation/data/GameData.h"
#include "foundation/ui/UIManager.h"
#include "race/core/LoseType.h"
#include "scenes/SceneRegistry.h"
#include "screens/PupGacha.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace engine;

namespace {

Color Mean(const PixelImage& img, float x0, float y0, float x1, float y1) {
    Color sum(0, 0, 0, 0);
    int n = 0;
    for (int y = static_cast<int>(y0 * img.height); y < static_cast<int>(y1 * img.height); ++y)
        for (int x = static_cast<int>(x0 * img.width); x < static_cast<int>(x1 * img.width); ++x) {
            const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
            sum = sum + Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1);
            ++n;
        }
    return n ? sum / static_cast<float>(n) : sum;
}

bool Orange(Color c) { return c.r > 0.7f && c.r > c.b + 0.45f; }
bool Blue(Color c) { return c.b > 0.6f && c.b > c.r + 0.3f; }

TEST(ScreensScreenshot, EachScreenOfTheRaceLoopShowsItsTitleAndButtons) {
    fs::path dir = fs::temp_directory_path() / ("turbolane-screens-shot-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    GameData saved;
    saved.chooseLang = true;
    saved.chooseAge = true;
    saved.dayLogin = 2;
    saved.lastLogin = DateTime::UtcNow();
    Application::SetPersistentDataPath(dir);
    std::string error;
    FileDataHelper::Save<GameData>(Application::identifier(), &saved, [&](const std::string& e) { error = e; });
    ASSERT_TRUE(error.empty()) << error;

    Engine engine;
    PlatformOptions options;
    options.headless = false;
    options.dataDir = dir;
    options.resourceRoots = {fs::path(TURBOLANE_SOURCE_DIR) / "resources", fs::path(TURBOLANE_BINARY_DIR) / "resources"};
    options.windowWidth = 960;
    options.windowHeight = 540;
    auto platform = std::make_unique<Platform>(engine, options);
    if (platform->headless()) {
        if (std::getenv("TURBOLANE_REQUIRE_GL")) FAIL() << "TURBOLANE_REQUIRE_GL is set but no GL window opened";
        GTEST_SKIP() << "no display with OpenGL 3.3";
    }
    SceneRegistry::RegisterBuildList();
    ASSERT_TRUE(SceneManager::LoadSceneAsync(0));
    for (int i = 0; i < 40 && !(UIManager::Instance() && UIManager::Instance()->lastStateActive == UIGameState::Garage); ++i)
        platform->Run(-1, 0.5f);
    UIManager* ui = UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(ui->lastStateActive, UIGameState::Garage);
    platform->Run(-1, 1.0f);
    if (auto* wheel = FindObjectOfType<PupGacha>(true)) wheel->OnClose();
    platform->Run(-1, 1.5f);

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
        {"complete", [ui] {
             ui->OnPrepareCompleteMission(1.2f, 14, 200, 3);
             ui->SetUIActive(UIGameState::Complete);
         },
         [](const PixelImage& f) {
             EXPECT_TRUE(Orange(Mean(f, 0.53f, 0.67f, 0.58f, 0.77f)));  // NEXT
             EXPECT_TRUE(Blue(Mean(f, 0.26f, 0.67f, 0.31f, 0.77f)));    // HOME
             // The result line between title and buttons is light text on the dark panel.
             EXPECT_GT(Mean(f, 0.25f, 0.38f, 0.75f, 0.45f).g, Mean(f, 0.25f, 0.52f, 0.75f, 0.58f).g + 0.03f);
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
    platform.reset();
    fs::remove_all(dir);
}

} // namespace
