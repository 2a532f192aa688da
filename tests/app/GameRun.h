#pragma once
// Whole-game runs for the tests: a data folder of the test's own, the save of a returning
// player (first-run choices made, today's login claimed), the platform booted into the
// splash scene, runs of frames on the game's own clock, the boot of a returning player run
// on into the garage, and the mean colour of a block of the last frame for loose
// screenshot checks.
#include "engine/core/Color.h"
#include "engine/core/DateTime.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputInjector.h"
#include "engine/io/Application.h"
#include "engine/io/Device.h"
#include "engine/platform/Platform.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "foundation/data/FileDataHelper.h"
#include "foundation/data/GameData.h"
#include "foundation/ui/UIManager.h"
#include "scenes/SceneRegistry.h"
#include "screens/PupGacha.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/ads/BannerView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

namespace gamerun {

namespace fs = std::filesystem;

// An empty folder named after the test and the process, removed again at the end.
struct DataDir {
    fs::path path;
    explicit DataDir(const std::string& name)
        : path(fs::temp_directory_path() / ("turbolane-" + name + "-" + std::to_string(::getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~DataDir() { fs::remove_all(path); }
};

// A player who has made the first-run choices and claimed today's login: the boot ends
// in the garage with the lucky wheel over it.
inline void SaveReturningPlayer(const fs::path& dir, GameData saved = {}) {
    saved.chooseLang = true;
    saved.chooseAge = true;
    saved.dayLogin = 2;
    saved.lastLogin = engine::DateTime::UtcNow();
    engine::Application::SetPersistentDataPath(dir);
    std::string error;
    FileDataHelper::Save<GameData>(engine::Application::identifier(), &saved,
                                   [&](const std::string& e) { error = e; });
    EXPECT_TRUE(error.empty()) << error;
}

// The stand-in ad network answers on its worker thread in real time, while a headless run
// steps a virtual clock that a loaded machine lets race far ahead of that thread (and a
// window's frames wait for no thread either). Each frame of a run booted here first waits
// for the answers already due, those the settings make come at once, so they arrive at the
// same frame however busy the machine is; answers set to come later still come in real time.
inline void WaitForDueAdAnswersEachFrame(engine::Engine& engine) {
    static engine::HookHandle hook;
    hook = engine.AddHook(engine::Phase::Input, [] {
        EXPECT_TRUE(sdk::ads::AdNetwork::WaitDue()) << "the ad network left an answer that was due unsent";
    });
}

// The platform on `dir` with the built-in resources, the build list registered and the
// splash scene loading. With `window` it opens a window of the given size; check
// headless() on the result: without a display it runs headless.
inline std::unique_ptr<engine::Platform> Boot(engine::Engine& engine, const fs::path& dir, bool window,
                                              int width = 960, int height = 540) {
    WaitForDueAdAnswersEachFrame(engine);
    engine::PlatformOptions options;
    options.headless = !window;
    options.dataDir = dir;
    options.resourceRoots = {fs::path(TURBOLANE_SOURCE_DIR) / "resources", fs::path(TURBOLANE_BINARY_DIR) / "resources"};
    options.windowWidth = width;
    options.windowHeight = height;
    auto platform = std::make_unique<engine::Platform>(engine, options);
    SceneRegistry::RegisterBuildList();
    EXPECT_TRUE(engine::SceneManager::LoadSceneAsync(0));
    return platform;
}

// Without a display with OpenGL 3.3 a window test is skipped, or fails where the run
// requires GL (TURBOLANE_REQUIRE_GL, as in CI).
inline void SkipWithoutWindow() {
    if (std::getenv("TURBOLANE_REQUIRE_GL")) FAIL() << "TURBOLANE_REQUIRE_GL is set but no GL window opened";
    GTEST_SKIP() << "no display with OpenGL 3.3";
}

// Boot with a window of the given size; null when none opened, the test then skipped or
// failed by SkipWithoutWindow: the caller returns.
inline std::unique_ptr<engine::Platform> BootWindowOrSkip(engine::Engine& engine, const fs::path& dir, int width = 960,
                                                          int height = 540) {
    auto platform = Boot(engine, dir, true, width, height);
    if (!platform->headless()) return platform;
    SkipWithoutWindow();
    return nullptr;
}

// Frames of one target frame time each (1/60 s) on the game's clock, also in a window,
// until `done` holds or `seconds` of that clock have passed; true when `done` held. A
// windowed frame that takes long to draw still advances the game by one frame time, so
// animations and countdowns reach the same point as on an idle machine, only later in
// real time. `realSeconds` bounds the run on the monotonic clock, generously.
inline bool StepUntil(engine::Platform& platform, const std::function<bool()>& done, float seconds,
                      double realSeconds = 300) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    const float fps = platform.options().fps > 0 ? platform.options().fps : 60;
    const int frames = static_cast<int>(std::ceil(seconds * fps - 1e-4));
    for (int i = 0; i < frames && !done(); ++i) {
        if (std::chrono::steady_clock::now() > deadline || platform.Run(1) == 0) break;  // or the app quits
    }
    return done();
}
// `seconds` of the game's clock in frames of one target frame time, also in a window.
inline void Step(engine::Platform& platform, float seconds) {
    StepUntil(platform, [] { return false; }, seconds);
}

// A left click at a window point (y up, pixels): move, press, release, then two frames
// for the button to act.
inline void ClickAt(engine::Platform& platform, engine::Vector2 at) {
    engine::InputInjector::SetMousePosition(at);
    platform.Run(1, -1);
    engine::InputInjector::PressMouseButton(0);
    platform.Run(1, -1);
    engine::InputInjector::ReleaseMouseButton(0);
    platform.Run(2, -1);
}

// Runs a returning player's boot until the garage screen is up, lets it settle for
// `settle` seconds, closes the lucky wheel and runs `after` seconds more (of the game's
// clock). False when the garage never came up.
inline bool RunToGarage(engine::Platform& platform, float settle, float after) {
    auto inGarage = [] { return UIManager::Instance() && UIManager::Instance()->lastStateActive == UIGameState::Garage; };
    // Windowed runs measure real time: a loaded machine draws slowly, so allow a long boot
    // (this returns as soon as the garage is up).
    for (int i = 0; i < 180 && !inGarage(); ++i) platform.Run(-1, 0.5f);
    if (!inGarage()) return false;
    Step(platform, settle);
    if (auto* wheel = engine::FindObjectOfType<PupGacha>(true)) wheel->OnClose();
    Step(platform, after);
    return true;
}

// The stand-in ad panels' colours: the yellow frame and the pale card.
inline bool AdYellow(engine::Color c) { return c.r > 0.8f && c.g > 0.6f && c.b < 0.35f; }
inline bool AdCard(engine::Color c) { return c.r > 0.8f && c.g > 0.8f && c.b > 0.75f; }

// The shown pressable controls under `root` that a shown stand-in banner covers, by name.
inline std::vector<std::string> ControlsUnderBanners(const engine::GameObject& root) {
    std::vector<std::string> out;
    const float h = static_cast<float>(engine::Device::screenHeight());
    for (const auto& v : sdk::ads::BannerView::Live()) {
        if (!v->loaded() || !v->visible()) continue;
        // In window pixels with y up, as the screens' rects are.
        const float x0 = v->pixelX(), x1 = x0 + v->GetWidthInPixels();
        const float y1 = h - v->pixelY(), y0 = y1 - v->GetHeightInPixels();
        for (engine::Selectable* s : root.GetComponentsInChildren<engine::Selectable>()) {
            const engine::RectTransform* rt = engine::RectTransform::Of(s->transform());
            if (!rt || !s->isActiveAndEnabled()) continue;
            const engine::Rect r = rt->WorldRect();
            if (r.x < x1 && r.x + r.width > x0 && r.y < y1 && r.y + r.height > y0) out.push_back(s->gameObject()->name());
        }
    }
    return out;
}

// Mean colour of a block given in fractions of the frame (x from the left, y from the top).
inline engine::Color Mean(const engine::PixelImage& img, float x0, float y0, float x1, float y1) {
    engine::Color sum(0, 0, 0, 0);
    int n = 0;
    for (int y = static_cast<int>(y0 * img.height); y < static_cast<int>(y1 * img.height); ++y)
        for (int x = static_cast<int>(x0 * img.width); x < static_cast<int>(x1 * img.width); ++x) {
            const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
            sum = sum + engine::Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1);
            ++n;
        }
    return n ? sum / static_cast<float>(n) : sum;
}

// The screens' main buttons (orange) and side buttons (blue), seen loosely.
inline bool Orange(engine::Color c) { return c.r > 0.7f && c.r > c.b + 0.45f; }
inline bool Blue(engine::Color c) { return c.b > 0.6f && c.b > c.r + 0.3f; }

} // namespace gamerun
