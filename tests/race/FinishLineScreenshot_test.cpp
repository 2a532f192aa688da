// Under a display (Xvfb in CI): the chase camera passing over the finish line, frame by
// frame. The line painted across the road reads as a finish line as it sweeps under the
// camera: it used to be one plain white stripe, which at the finish swept across the
// bottom of the window as a light band. TURBOLANE_SCREENSHOT_DIR gets the frame where the
// line fills most of a row.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "race/world/RoadSpawn.h"

#include "RaceWindowTest.h"

using engine::Color;
using engine::Vector3;

namespace {

using racefixture::Pixel;

bool Light(const Color& c) { return c.r > 0.75f && c.g > 0.75f && c.b > 0.75f; }
bool Asphalt(const Color& c) {
    return c.r > 0.08f && c.r < 0.45f && std::abs(c.r - c.g) < 0.06f && std::abs(c.r - c.b) < 0.08f;
}

// Of the road a row of the lower half crosses (asphalt or paint), the largest share that is
// light; rows with little road are left out.
float LightestRoadRow(const engine::PixelImage& img) {
    float worst = 0;
    for (int y = img.height / 2; y < img.height; ++y) {
        int light = 0, road = 0;
        for (int x = 0; x < img.width; ++x) {
            const Color c = Pixel(img, x, y);
            if (Light(c)) ++light, ++road;
            else if (Asphalt(c)) ++road;
        }
        if (road > img.width / 3) worst = std::max(worst, static_cast<float>(light) / static_cast<float>(road));
    }
    return worst;
}

class FinishLineScreenshot : public racefixture::RaceWindowTest {};

} // namespace

TEST_F(FinishLineScreenshot, TheLineSweepingUnderTheCameraIsNeverAPlainLightBand) {
    ASSERT_NO_FATAL_FAILURE(StartLive(ModeOption::Mission, 3));
    RoadSpawn* road = race()->roadSpawn.get();
    ASSERT_TRUE(road && road->finishLine);
    // The line brought close ahead, so the car creeps over it within a few seconds.
    engine::Transform* line = road->finishLine->transform();
    const float lineZ = car().transform()->position().z + 30.0f;
    line->SetPosition(Vector3(line->position().x, line->position().y, lineZ));

    float worst = 0;
    int frames = 0;
    for (; frames < 600 && car().transform()->position().z < lineZ + 12.0f; ++frames) {
        engine_->RunFrame(racefixture::kFrame);
        std::optional<engine::PixelImage> frame = engine::Screenshot::CaptureLastFrame();
        ASSERT_TRUE(frame.has_value());
        const float share = LightestRoadRow(*frame);
        if (share > worst) {
            worst = share;
            Grab("finish_line.png");
        }
    }
    ASSERT_LT(frames, 600) << "the car never passed the line";
    EXPECT_GT(worst, 0.3f) << "the line was seen under the camera";
    EXPECT_LT(worst, 0.75f) << "a row of road all light: a plain band across the window";
}
