#pragma once
// Races drawn through a real hidden window for the screenshot tests. Skipped when no
// display with OpenGL 3.3 can be opened, unless TURBOLANE_REQUIRE_GL is set (CI), where
// that is a failure.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/ImageCodec.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"

#include "RaceFixture.h"

namespace racefixture {

class RaceWindowTest : public RaceTest {
protected:
    static constexpr int kWidth = 640, kHeight = 360;

    void SetUp() override {
        RaceTest::SetUp();
        engine::WindowSettings s;
        s.width = kWidth;
        s.height = kHeight;
        s.hidden = true;
        s.resizable = false;
        window_ = std::make_unique<engine::Window>();
        if (!window_->Open(s) || !window_->Attach(*engine_)) {
            window_.reset();
            if (std::getenv("TURBOLANE_REQUIRE_GL")) FAIL() << "TURBOLANE_REQUIRE_GL is set but no GL window opened";
            GTEST_SKIP() << "no display with OpenGL 3.3";
        }
    }
    void TearDown() override {
        window_.reset();
        RaceTest::TearDown();
    }
    // Loads the night city race of `mode` at `level` and runs until it is live.
    void StartLiveAtNight(ModeOption mode, int level) {
        ASSERT_NO_FATAL_FAILURE(LoadServices());
        RaceSceneLauncher::PrepareRace(services_, RaceSceneLauncher::RaceRequest{mode, level});
        services_.game->currentTheme = ThemeOption::Night;
        RegisterRaceScenes();
        ASSERT_TRUE(engine::SceneManager::LoadSceneAsync("city_night", engine::LoadSceneMode::Single));
        for (int i = 0; i < 60 && !race(); ++i) engine_->RunFrame(kFrame);
        ASSERT_NE(race(), nullptr);
        ASSERT_TRUE(RunUntil([this] { return race()->_isRacing; }, 15.0f)) << "the race never went live";
    }
    // The last frame drawn; also written to $TURBOLANE_SCREENSHOT_DIR/<file> when that
    // is set, for a person to look at.
    engine::PixelImage Grab(const std::string& file) {
        std::optional<engine::PixelImage> frame = engine::Screenshot::CaptureLastFrame();
        EXPECT_TRUE(frame.has_value()) << file;
        if (!frame) return {};
        if (const char* dir = std::getenv("TURBOLANE_SCREENSHOT_DIR")) {
            std::vector<uint8_t> png = engine::ImageCodec::EncodePng(frame->width, frame->height, frame->rgba);
            std::ofstream(std::filesystem::path(dir) / file, std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        }
        return *frame;
    }
    std::unique_ptr<engine::Window> window_;
};

// A pixel of a frame, first row at the top.
inline engine::Color Pixel(const engine::PixelImage& img, int x, int y) {
    const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
    return engine::Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f);
}

} // namespace racefixture
