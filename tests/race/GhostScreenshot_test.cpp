// Under a display (Xvfb in CI): the race scene's ghost, off as the scenes ship, turned on
// and replaying the built-in recording ahead of the player's car, drawn through the real
// window: a see-through, blue-tinted car where the ghost stands, gone once it is hidden.
// The frame is also written to $TURBOLANE_SCREENSHOT_DIR when that is set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screenshot.h"
#include "race/core/GhostManager.h"
#include "race/core/GhostReplay.h"
#include "scenes/GhostCarTemplate.h"

#include "RaceWindowTest.h"

using engine::Color;
using engine::Vector3;

namespace {

// Mean colour of the block of half-size r around (x, y), y from the top.
Color Mean(const engine::PixelImage& img, int x, int y, int r) {
    Color sum(0, 0, 0, 0);
    int n = 0;
    for (int yy = std::max(y - r, 0); yy < std::min(y + r, img.height); ++yy)
        for (int xx = std::max(x - r, 0); xx < std::min(x + r, img.width); ++xx, ++n) {
            const uint8_t* p = &img.rgba[(static_cast<size_t>(yy) * img.width + xx) * 4];
            sum = sum + Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 0.0f);
        }
    return n ? sum / static_cast<float>(n) : sum;
}

class GhostScreenshot : public racefixture::RaceWindowTest {
protected:
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        RaceWindowTest::TearDown();
    }
};

} // namespace

TEST_F(GhostScreenshot, TheReplayedGhostIsASeeThroughCarAheadOfThePlayer) {
    ASSERT_NO_FATAL_FAILURE(StartLive(ModeOption::Mission, 3));
    GhostManager* ghosts = engine::FindObjectOfType<GhostManager>();
    ASSERT_NE(ghosts, nullptr);
    EXPECT_FALSE(ghosts->isPlay) << "the race scenes ship with the ghost off";
    ghosts->isPlay = true;
    ghosts->StartReplay(GhostCarTemplate::kName, "DemoRun");
    GhostReplay& replay = *ghosts->replay;
    ASSERT_TRUE(replay.playRecording);
    engine::GameObject* ghost = replay.theGhost.get();
    ASSERT_NE(ghost, nullptr);
    for (engine::MeshRenderer* r : ghost->GetComponentsInChildren<engine::MeshRenderer>())
        for (const engine::MaterialPtr& m : r->sharedMaterials()) {
            EXPECT_EQ(m->renderMode, engine::RenderMode::Transparent) << r->name();
            EXPECT_LT(m->color.a, 0.5f) << r->name();
        }

    // The recording drives off from the start line; the untouched player's car does not.
    auto ahead = [&] { return ghost->transform()->position().z - car().transform()->position().z; };
    ASSERT_TRUE(RunUntil([&] { return ahead() > 9.0f; }, 3.0f)) << "the ghost never pulled ahead";
    ASSERT_TRUE(replay.playRecording);
    engine::Time::SetTimeScale(0);  // the same view for both frames
    Run(0.1f);
    std::optional<engine::PixelImage> with = engine::Screenshot::CaptureLastFrame();
    ASSERT_TRUE(with.has_value());
    if (const char* dir = std::getenv("TURBOLANE_SCREENSHOT_DIR")) {
        std::vector<uint8_t> png = engine::ImageCodec::EncodePng(with->width, with->height, with->rgba);
        std::ofstream(std::filesystem::path(dir) / "race_ghost.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    Vector3 at = cam->WorldToScreenPoint(ghost->transform()->position() + Vector3(0.0f, 0.5f, 0.0f));
    ASSERT_GT(at.z, 0.0f) << "the ghost is in front of the camera";
    const int w = with->width, h = with->height;
    int sx = static_cast<int>(at.x * static_cast<float>(w) / static_cast<float>(cam->pixelWidth()));
    int sy = h - 1 - static_cast<int>(at.y * static_cast<float>(h) / static_cast<float>(cam->pixelHeight()));
    ASSERT_TRUE(sx > 0 && sx < w && sy > 0 && sy < h) << "on screen at " << sx << ", " << sy;

    ghost->SetActive(false);
    Run(0.1f);
    std::optional<engine::PixelImage> without = engine::Screenshot::CaptureLastFrame();
    ASSERT_TRUE(without.has_value());
    Color g = Mean(*with, sx, sy, 5), bg = Mean(*without, sx, sy, 5);
    EXPECT_GT(g.b - bg.b, 0.05f) << "a blue tint where the ghost stands";
    EXPECT_GT(g.b - g.r, bg.b - bg.r + 0.03f) << "bluer than the road behind it";
}
