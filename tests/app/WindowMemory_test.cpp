// Under a display: the game's window opens at the size and place it was left at, and F11
// or Alt+Enter switch it to fullscreen and back.
#include "engine/io/PlayerPrefs.h"
#include "engine/platform/Platform.h"
#include "engine/render/Window.h"
#include "tests/app/GameRun.h"

#include <SDL2/SDL.h>

using namespace engine;

namespace {

// The two runs share nothing but the data folder and the options. The options ask for 1000x600
// while the first run leaves the window at 900x500, so a second run that merely followed its
// options would fail the size checks.
TEST(WindowMemory, TheNextRunOpensTheWindowAtTheSizeAndPlaceItWasLeftAt) {
    gamerun::DataDir dir("window-memory");
    PlatformOptions options;
    options.headless = false;
    options.dataDir = dir.path;
    options.rememberWindow = true;
    options.windowWidth = 1000;
    options.windowHeight = 600;
    {
        // The inner scope ends the first run completely: its platform, then its engine, are
        // destroyed before the second pair is built.
        Engine engine;
        Platform platform(engine, options);
        if (platform.headless()) return gamerun::SkipWithoutWindow();
        platform.window()->SetSize(900, 500);
        SDL_SetWindowPosition(platform.window()->handle(), 40, 30);
        platform.Run(10);
        platform.Shutdown();
    }
    PlayerPrefs::Reset();
    Engine engine;
    Platform platform(engine, options);
    ASSERT_FALSE(platform.headless());
    int width = 0, height = 0, x = 0, y = 0;
    platform.window()->Size(width, height);
    EXPECT_EQ(900, width);
    EXPECT_EQ(500, height);
    SDL_GetWindowPosition(platform.window()->handle(), &x, &y);
    EXPECT_EQ(40, x);
    EXPECT_EQ(30, y);
    platform.Shutdown();
}

TEST(WindowKeys, F11AndAltEnterSwitchFullscreenOnAndOff) {
    gamerun::DataDir dir("window-keys");
    PlatformOptions options;
    options.headless = false;
    options.dataDir = dir.path;
    options.windowWidth = 800;
    options.windowHeight = 600;
    Engine engine;
    Platform platform(engine, options);
    if (platform.headless()) return gamerun::SkipWithoutWindow();
    // SDL copies an event as it is pushed, so one struct serves for both key-down and key-up. The
    // three frames afterwards let the game take both from the queue before the caller looks at the
    // window.
    auto press = [&](SDL_Scancode key, Uint16 mod) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(platform.window()->handle());
        e.key.keysym.scancode = key;
        e.key.keysym.sym = SDL_GetKeyFromScancode(key);
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
        e.type = SDL_KEYUP;
        SDL_PushEvent(&e);
        platform.Run(3);
    };
    // The steps run in order on one window, so each expected state builds on the step before. The
    // last starts windowed and must stay so, which shows that Enter needs Alt to switch.
    const struct {
        const char* keys;
        SDL_Scancode key;
        Uint16 mod;
        bool fullscreen;
    } steps[] = {{"F11", SDL_SCANCODE_F11, KMOD_NONE, true},
                 {"F11 again", SDL_SCANCODE_F11, KMOD_NONE, false},
                 {"Alt+Enter", SDL_SCANCODE_RETURN, KMOD_LALT, true},
                 {"Alt+Enter again", SDL_SCANCODE_RETURN, KMOD_LALT, false},
                 {"Enter alone", SDL_SCANCODE_RETURN, KMOD_NONE, false}};
    for (const auto& step : steps) {
        press(step.key, step.mod);
        EXPECT_EQ(step.fullscreen, platform.window()->fullscreen()) << step.keys;
        // SDL_WINDOW_FULLSCREEN_DESKTOP is more than one bit and includes the plain
        // SDL_WINDOW_FULLSCREEN bit. Comparing with the whole mask rejects a window in plain
        // fullscreen, which a non-zero test would accept.
        EXPECT_EQ(step.fullscreen, (SDL_GetWindowFlags(platform.window()->handle()) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                                       SDL_WINDOW_FULLSCREEN_DESKTOP)
            << step.keys;
    }
    platform.Shutdown();
}

} // namespace
