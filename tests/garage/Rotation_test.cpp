// The turntable: a drag turns the car at the follow speed until the swiped angle is
// used up, then the spin eases back to the idle speed; paused and over-UI touches never
// turn it.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputInjector.h"
#include "engine/input/Input.h"
#include "garage/Rotation.h"
#include "vehicle/audio/InputReceiveManager.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace engine;

namespace {

class Turntable : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        car = GameObject::Create("CarPos");
        input = GameObject::Create("Input")->AddComponent<InputReceiveManager>();
        turntable = GameObject::Create("Rotation")->AddComponent<Rotation>();
        turntable->Car = car;
        Frames(1);
        input->isOverUI = false;
    }
    void TearDown() override { Input::Reset(); }
    // Frames with the injected input applied, as the platform's loop does.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Input::BeginFrame();
            Input::EndEventProcessing(kDt);
            engine.RunFrame(kDt);
        }
    }
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kDt))); }
    static constexpr float kDt = 1.0f / 60.0f;
    // Degrees turned about y since `from`, signed, in -180..180.
    float Turned(float from) {
        float d = std::fmod(car->transform()->localEulerAngles().y - from + 540.0f, 360.0f) - 180.0f;
        return d;
    }
    float Yaw() { return car->transform()->localEulerAngles().y; }
    // A touch from x = 500 moved by `dx` pixels in one frame, then held still.
    void Swipe(float dx) {
        InputInjector::BeginTouch(1, {500, 300});
        Frames(1);
        InputInjector::MoveTouch(1, {500 + dx, 300});
        Frames(1);
    }

    Engine engine;
    GameObject* car = nullptr;
    InputReceiveManager* input = nullptr;
    Rotation* turntable = nullptr;
};

TEST_F(Turntable, ASwipeRightTurnsTheCarBackAtTheFollowSpeedThenEasesToTheIdleSpin) {
    EXPECT_FLOAT_EQ(turntable->tempDelta, 100.0f);
    Swipe(300);  // 30 degrees to turn
    EXPECT_NEAR(turntable->targetRotation, 30.0f - 100.0f / 60.0f, 1e-3f);
    EXPECT_EQ(turntable->rotateDir, -1);
    float start = Yaw();
    Seconds(0.2f);  // 20 degrees more at 100 deg/s
    EXPECT_NEAR(Turned(start), -20.0f, 0.5f);
    Seconds(0.5f);  // the swipe is used up; the spin slows toward 10 deg/s
    EXPECT_NEAR(turntable->targetRotation, 0.0f, 1e-3f);
    float before = Yaw();
    Frames(1);
    float speedSoon = -Turned(before) * 60.0f;
    EXPECT_LT(speedSoon, 100.0f);
    EXPECT_GT(speedSoon, 10.0f);
    Seconds(2.0f);
    before = Yaw();
    Frames(1);
    EXPECT_NEAR(-Turned(before) * 60.0f, 10.0f, 0.3f) << "idle spin, still the swipe's way round";
}

TEST_F(Turntable, NothingTurnsWhilePausedOrForATouchThatBeganOverTheUI) {
    turntable->isDrag = true;
    float start = Yaw();
    Swipe(300);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(Yaw(), start) << "paused: no drag and no idle spin";
    InputInjector::EndTouch(1);
    Frames(1);

    turntable->isDrag = false;
    input->isOverUI = true;
    input->SetEnabled(false);  // keeps the flag as set: the touch began over a button
    Swipe(300);
    EXPECT_FLOAT_EQ(turntable->targetRotation, 0.0f);
    // Once off the UI, the next drag starts fresh: the movement seen over the UI is not
    // carried into it.
    InputInjector::EndTouch(1);
    Frames(1);
    input->isOverUI = false;
    InputInjector::BeginTouch(1, {900, 300});
    Frames(1);
    EXPECT_LT(std::fabs(turntable->targetRotation), 1e-3f);
}

} // namespace
