// Under a display (Xvfb in CI): the race camera rig drawn through the real window. Each
// view of the camera button, the nitro look, the crash shot, the knock-away shot and a
// bent road are read back and checked loosely (what is on screen, not pixels). Frames go
// to $TURBOLANE_SCREENSHOT_DIR when that is set, for a person to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Animator.h"
#include "race/camera/CameraController.h"
#include "race/camera/CurvedWorld.h"
#include "vehicle/car/VehicleVisualStats.h"

#include "RaceWindowTest.h"

namespace {

// Mean absolute difference of two frames over a block, 0..1.
float Difference(const engine::PixelImage& a, const engine::PixelImage& b, int x0, int y0, int x1, int y1) {
    if (a.width != b.width || a.height != b.height) return 1.0f;
    double sum = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++n)
            for (int c = 0; c < 3; ++c) {
                size_t i = (static_cast<size_t>(y) * a.width + x) * 4 + c;
                sum += std::abs(int(a.rgba[i]) - int(b.rgba[i])) / 255.0;
            }
    return n ? static_cast<float>(sum / (3.0 * n)) : 0.0f;
}

class CameraViews : public racefixture::RaceWindowTest {
protected:
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        engine::Time::SetFixedDeltaTime(0.02f);
        RaceWindowTest::TearDown();
    }
    engine::PixelImage Grab(const std::string& name) { return RaceWindowTest::Grab("camera_" + name + ".png"); }
    CameraController& cam() const { return *race()->cameraController.get(); }
};

} // namespace

TEST_F(CameraViews, TheButtonsViewsNitroAndShotsEachLookDifferent) {
    ASSERT_NO_FATAL_FAILURE(StartLive(ModeOption::Mission, 3));
    if (CurvedWorld* w = CurvedWorld::Instance()) w->UseCurvedWorld(false);
    Run(1.0f);
    engine::PixelImage chase = Grab("default");
    ASSERT_GT(chase.width, 100);
    const int w = chase.width, h = chase.height;

    std::vector<engine::PixelImage> views{chase};
    for (const char* name : {"incar", "incar2", "outside"}) {
        facade().SwitchCamera();
        Run(1.0f);
        views.push_back(Grab(name));
    }
    for (size_t i = 0; i < views.size(); ++i)
        for (size_t j = i + 1; j < views.size(); ++j)
            EXPECT_GT(Difference(views[i], views[j], 0, h / 3, w, h), 0.03f) << "views " << i << " and " << j;
    facade().SwitchCamera();
    Run(1.0f);
    EXPECT_EQ(CameraState::Default, cam()._currentState);

    // Nitro: flames behind the car and a wider view on the chase camera.
    data()._gameData.nitroCollected = 3;
    race()->autoNitro = true;
    Run(0.8f);
    ASSERT_TRUE(race()->isBoosting);
    engine::PixelImage boost = Grab("nitro");
    EXPECT_GT(engine::Camera::main()->fieldOfView, 64.0f);
    EXPECT_GT(Difference(chase, boost, w / 3, h / 2, 2 * w / 3, h), 0.01f) << "flames and the wider view";

    // The knock-away shot in slowed time, then the bent road back on the chase view.
    Run(3.0f);
    engine::Vector3 p = car().transform()->position();
    cam().OnDestroyBot(p + engine::Vector3(3.0f, 0.0f, 12.0f), {});
    Run(0.6f);
    EXPECT_LT(engine::Time::timeScale(), 0.2f);
    engine::PixelImage knock = Grab("destroybot");
    EXPECT_GT(Difference(chase, knock, 0, 0, w, h), 0.03f);
    Run(3.0f);
    EXPECT_FLOAT_EQ(1.0f, engine::Time::timeScale());

    Run(1.0f);
    engine::PixelImage straight = Grab("straight");
    if (CurvedWorld* cw = CurvedWorld::Instance()) {
        cw->UseCurvedWorld(true);
        cw->SetCurvedValue(engine::Vector2(0.08f, -0.04f) * 10.0f);
        cw->SetDistanceValue(20.0f);
    }
    Run(0.1f);
    engine::PixelImage bent = Grab("curved");
    EXPECT_GT(Difference(straight, bent, 0, 0, w, h / 2), 0.02f) << "the far road moved";

    // Night: the head lights come on.
    if (auto* visual = car().GetComponent<VehicleVisualStats>()) visual->onNightMap = true;
    Run(0.2f);
    Grab("headlights");
    EXPECT_TRUE(car().GetComponent<VehicleVisualStats>()->isLightFakeOn);

    // The crash shot rides its dolly round the car.
    cam().OnDead();
    Run(1.0f);
    engine::PixelImage crash = Grab("dead");
    EXPECT_GT(Difference(bent, crash, 0, 0, w, h), 0.03f);
}

TEST_F(CameraViews, ANightRoadLightsTheHeadLamps) {
    ASSERT_NO_FATAL_FAILURE(StartLiveAtNight(ModeOption::Mission, 3));
    Run(3.0f);  // past the start flash
    auto* visual = car().GetComponent<VehicleVisualStats>();
    ASSERT_NE(visual, nullptr);
    EXPECT_TRUE(visual->onNightMap);
    ASSERT_TRUE(visual->lightFake);
    EXPECT_TRUE(visual->lightFake->activeSelf());
    engine::PixelImage lit = Grab("night");
    visual->onNightMap = false;
    Run(0.2f);
    EXPECT_FALSE(visual->lightFake->activeSelf());
    engine::PixelImage dark = Grab("night_off");
    const int w = lit.width, h = lit.height;
    EXPECT_GT(Difference(lit, dark, w / 4, h / 2, 3 * w / 4, h), 0.005f) << "the beam on the road ahead";
}
