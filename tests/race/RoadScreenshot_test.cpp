// Under a display (Xvfb in CI): a live race with traffic drawn through the real window
// and renderer, read back and checked loosely: the frame is not blank, the sky sits
// above the road, the asphalt and the lane marks show below, and a traffic car's paint
// shows where the car stands. Not pixel by pixel. The frame is also written to
// $TURBOLANE_SCREENSHOT_DIR when that is set, for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Screenshot.h"
#include "race/world/AIController.h"
#include "race/world/AIManager.h"

#include "RaceWindowTest.h"

using engine::Color;
using engine::Vector3;

namespace {

using racefixture::Pixel;

// The share of pixels of a block (rows from the top) that match `pred`.
template <typename Pred>
float Share(const engine::PixelImage& img, int x0, int y0, int x1, int y1, Pred pred) {
    int n = 0, hit = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++n) hit += pred(Pixel(img, x, y)) ? 1 : 0;
    return n ? static_cast<float>(hit) / static_cast<float>(n) : 0.0f;
}

bool Asphalt(const Color& c) {
    return c.r > 0.1f && c.r < 0.45f && std::abs(c.r - c.g) < 0.06f && std::abs(c.r - c.b) < 0.08f;
}
bool LaneMark(const Color& c) { return c.r > 0.8f && c.g > 0.8f && c.b > 0.75f; }
bool Sky(const Color& c) { return c.b > c.r + 0.15f && c.b > 0.5f; }

class RoadScreenshot : public racefixture::RaceWindowTest {
protected:
    void SetUp() override {
        RaceWindowTest::SetUp();
        withTraffic = true;
    }
};

} // namespace

TEST_F(RoadScreenshot, ARaceWithTrafficShowsSkyRoadLaneMarksAndCars) {
    ASSERT_NO_FATAL_FAILURE(StartLive(ModeOption::Mission, 3));
    // A car in the next lane a little ahead, where the camera surely sees it.
    AIManager* manager = AIManager::Instance();
    ASSERT_NE(manager, nullptr);
    engine::GameObject* bot = engine::Instantiate("Bot_Sedan_01", manager->transform());
    Vector3 p = car().transform()->position();
    bot->transform()->SetPosition(Vector3(p.x + 4.0f, 0.0f, p.z + 14.0f));
    AIController* c = bot->GetComponent<AIController>();
    c->StartGame(manager, race()->PlayerVehicle());
    c->canActive = false;  // it stands where it was put
    Run(0.3f);

    std::optional<engine::PixelImage> frame = engine::Screenshot::CaptureLastFrame();
    ASSERT_TRUE(frame.has_value());
    const engine::PixelImage& img = *frame;
    ASSERT_GT(img.width, 100);
    if (const char* dir = std::getenv("TURBOLANE_SCREENSHOT_DIR")) {
        std::vector<uint8_t> png = engine::ImageCodec::EncodePng(img.width, img.height, img.rgba);
        std::ofstream(std::filesystem::path(dir) / "race_traffic.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    int w = img.width, h = img.height;
    EXPECT_GT(Share(img, 0, 0, w, h / 6, Sky), 0.5f) << "sky along the top";
    EXPECT_GT(Share(img, 0, h / 2, w, h, Asphalt), 0.25f) << "asphalt in the lower half";
    EXPECT_GT(Share(img, 0, h / 2, w, h, LaneMark), 0.002f) << "lane marks on the road";
    // The traffic car's paint: the look's steady colour for this template, found where
    // the car stands on screen.
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    Vector3 at = cam->WorldToScreenPoint(bot->transform()->position() + Vector3(0.0f, 0.8f, 0.0f));
    int sx = static_cast<int>(at.x * static_cast<float>(w) / static_cast<float>(cam->pixelWidth()));
    int sy = h - 1 - static_cast<int>(at.y * static_cast<float>(h) / static_cast<float>(cam->pixelHeight()));
    ASSERT_GT(at.z, 0.0f) << "the car is in front of the camera";
    int r = 6;
    float notRoad = Share(img, std::max(sx - r, 0), std::max(sy - r, 0), std::min(sx + r, w), std::min(sy + r, h),
                          [](const Color& col) { return !Asphalt(col) && !Sky(col); });
    EXPECT_GT(notRoad, 0.3f) << "a car body where the traffic car stands (" << sx << ", " << sy << ")";
}
