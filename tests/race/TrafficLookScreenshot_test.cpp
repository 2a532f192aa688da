// Under a display (Xvfb in CI): traffic of every trade stood in the lanes ahead of the
// player, by day and by night, drawn through the real window and checked loosely: each
// car's body shows where it stands, and the night frame is darker than the day's with lamps lit. Frames go to
// $TURBOLANE_SCREENSHOT_DIR when that is set, for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "race/world/AIController.h"
#include "race/world/AIManager.h"

#include "RaceWindowTest.h"

using engine::Color;
using engine::Vector3;
using racefixture::Pixel;

namespace {

float Brightness(const Color& c) { return (c.r + c.g + c.b) / 3.0f; }
float MeanBrightness(const engine::PixelImage& img) {
    double sum = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) sum += Brightness(Pixel(img, x, y));
    return static_cast<float>(sum / (img.width * img.height));
}

// Where each trade stands, from the player's car: lanes are 3.5 m apart.
struct Placed {
    const char* templateName;
    float dx, dz;
};
constexpr Placed kTraffic[] = {
    {"Bot_Sedan_01", 3.5f, 10.0f}, {"Bot_Bus_01", -3.5f, 12.0f},  {"Bot_Truck_01", -7.0f, 19.0f},
    {"Bot_Taxi_01", 0.0f, 17.0f},  {"Bot_Van_01", 3.5f, 22.0f},   {"Bot_Turn_02", -3.5f, 27.0f},
    {"Bot_Compact_01", 0.0f, 33.0f},
};

class TrafficLookScreenshot : public racefixture::RaceWindowTest {
protected:
    void SetUp() override {
        RaceWindowTest::SetUp();
        withTraffic = true;
        // The level with the sun's shadow map, as a desktop player gets by default.
        engine::QualitySettings::SetQualityLevel(1);
    }
    void TearDown() override {
        engine::QualitySettings::SetQualityLevel(0);
        RaceWindowTest::TearDown();
    }

    // Stands the traffic still ahead of the player.
    std::vector<engine::GameObject*> PlaceTraffic() {
        AIManager* manager = AIManager::Instance();
        EXPECT_NE(manager, nullptr);
        std::vector<engine::GameObject*> out;
        if (!manager) return out;
        Vector3 p = car().transform()->position();
        for (const Placed& t : kTraffic) {
            engine::GameObject* bot = engine::Instantiate(t.templateName, manager->transform());
            bot->transform()->SetPosition(Vector3(p.x + t.dx, 0.0f, p.z + t.dz));
            AIController* c = bot->GetComponent<AIController>();
            c->StartGame(manager, race()->PlayerVehicle());
            c->canActive = false;
            out.push_back(bot);
        }
        return out;
    }

    engine::PixelImage Grab(const std::string& name) { return RaceWindowTest::Grab("traffic_" + name + ".png"); }

    // Screen pixel (first row at the top) of a world point.
    std::pair<int, int> OnScreen(const engine::PixelImage& img, const Vector3& world) {
        engine::Camera* cam = engine::Camera::main();
        Vector3 at = cam->WorldToScreenPoint(world);
        int sx = static_cast<int>(at.x * static_cast<float>(img.width) / static_cast<float>(cam->pixelWidth()));
        int sy = img.height - 1 - static_cast<int>(at.y * static_cast<float>(img.height) / static_cast<float>(cam->pixelHeight()));
        return {sx, sy};
    }
};

} // namespace

TEST_F(TrafficLookScreenshot, EveryTradeShowsByDayWhereItStands) {
    ASSERT_NO_FATAL_FAILURE(StartLive(ModeOption::Mission, 3));
    std::vector<engine::GameObject*> bots = PlaceTraffic();
    ASSERT_EQ(bots.size(), std::size(kTraffic));
    Run(0.3f);
    engine::PixelImage img = Grab("day");
    ASSERT_GT(img.width, 100);
    // A body where each car stands: not the grey of the road nor the sky.
    for (size_t i = 0; i < bots.size(); ++i) {
        auto [sx, sy] = OnScreen(img, bots[i]->transform()->position() + Vector3(0.0f, 0.8f, 0.0f));
        ASSERT_TRUE(sx >= 0 && sx < img.width && sy >= 0 && sy < img.height) << kTraffic[i].templateName;
        Color c = Pixel(img, sx, sy);
        Color road = Pixel(img, sx, std::min(img.height - 1, sy + 40));
        float diff = std::abs(c.r - road.r) + std::abs(c.g - road.g) + std::abs(c.b - road.b);
        EXPECT_GT(diff, 0.04f) << kTraffic[i].templateName << " at (" << sx << ", " << sy << ")";
    }
}

TEST_F(TrafficLookScreenshot, ByNightTheRoadIsDarkAndTheLampsShow) {
    ASSERT_NO_FATAL_FAILURE(StartLive(ModeOption::Mission, 3));
    PlaceTraffic();
    Run(0.3f);
    engine::PixelImage day = Grab("day_for_night");
    Restart();
    ASSERT_NO_FATAL_FAILURE(StartLiveAtNight(ModeOption::Mission, 3));
    std::vector<engine::GameObject*> bots = PlaceTraffic();
    ASSERT_EQ(bots.size(), std::size(kTraffic));
    Run(0.3f);
    engine::PixelImage night = Grab("night");
    ASSERT_EQ(night.width, day.width);
    EXPECT_LT(MeanBrightness(night), MeanBrightness(day) - 0.05f);
    // Lamps: bright spots in the lower half of the frame.
    int bright = 0;
    for (int y = night.height / 2; y < night.height; ++y)
        for (int x = 0; x < night.width; ++x) bright += Brightness(Pixel(night, x, y)) > 0.85f ? 1 : 0;
    EXPECT_GT(bright, 20) << "head and tail lamps";
}
