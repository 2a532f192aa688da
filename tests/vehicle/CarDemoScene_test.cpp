// The drivable demo scene, headless: the on-screen buttons drive the car.
#include "CarTestWorld.h"

#include "engine/input/InputInjector.h"
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(CarDemoScene, TheOnScreenButtonsDriveTheCar) {
    Engine engine;
    Input::Reset();
    Canvas::SetScreenSizeOverride({1920, 1080});
    HookHandle inputHook = engine.AddHook(Phase::Input, [] {
        Input::BeginFrame();
        Input::EndEventProcessing(Time::unscaledDeltaTime());
    });
    CarDemo::BuildCarDemoScene(Scene{});
    auto* vc = FindObjectOfType<KRT::VehicleController>();
    ASSERT_NE(vc, nullptr);
    engine.RunSeconds(0.5f, 50.0f);

    InputInjector::BeginTouch(1, {1920 - 150, 130});  // gas
    engine.RunSeconds(4.0f, 50.0f);
    EXPECT_GT(vc->speed(), 20.0f);  // past what the idle creep gives (16 m/s)
    EXPECT_FLOAT_EQ(vc->throttleInput, 1.0f);

    InputInjector::BeginTouch(2, {150, 130});  // and left, with a second finger
    engine.RunSeconds(0.1f, 50.0f);
    EXPECT_LT(vc->steerInput, 0.0f);
    EXPECT_FLOAT_EQ(vc->throttleInput, 1.0f);
    InputInjector::EndTouch(2);
    InputInjector::EndTouch(1);
    engine.RunSeconds(0.1f, 50.0f);
    EXPECT_FLOAT_EQ(vc->throttleInput, 0.0f);
    EXPECT_GE(vc->steerInput, -0.1f);  // only the assist's small pull back

    Canvas::SetScreenSizeOverride({0, 0});
    Input::Reset();
    KRT::InputManager::MobileInput = {};
}

} // namespace
