// Under a display: the game's window opens at the size it was left at.
#include "engine/io/PlayerPrefs.h"
#include "engine/platform/Platform.h"
#include "engine/render/Window.h"
#include "tests/app/GameRun.h"

#include <cstdlib>

using namespace engine;

namespace {

TEST(WindowMemory, TheNextRunOpensTheWindowAtTheSizeItWasLeftAt) {
    gamerun::DataDir dir("window-memory");
    PlatformOptions options;
    options.headless = false;
    options.dataDir = dir.path;
    options.rememberWindow = true;
    options.windowWidth = 1000;
    options.windowHeight = 600;
    {
        Engine engine;
        Platform platform(engine, options);
        if (platform.headless()) {
            if (std::getenv("TURBOLANE_REQUIRE_GL")) FAIL() << "TURBOLANE_REQUIRE_GL is set but no GL window opened";
            GTEST_SKIP() << "no display with OpenGL 3.3";
        }
        platform.window()->SetSize(900, 500);
        platform.Run(10);
        platform.Shutdown();
    }
    PlayerPrefs::Reset();
    Engine engine;
    Platform platform(engine, options);
    ASSERT_FALSE(platform.headless());
    int width = 0, height = 0;
    platform.window()->Size(width, height);
    EXPECT_EQ(900, width);
    EXPECT_EQ(500, height);
    platform.Shutdown();
}

} // namespace
