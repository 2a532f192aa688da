#pragma once
// Races drawn through a real hidden window for the screenshot tests. Skipped when no
// display with OpenGL 3.3 can be opened, unless TURBOLANE_REQUIRE_GL is set (CI), where
// that is a failure.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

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
    std::unique_ptr<engine::Window> window_;
};

} // namespace racefixture
