/*
 * Checks which source supplies Input::acceleration and along which axes, by feeding synthetic SDL
 * events and injected values through frames. An injected value beats a pad's sensor, a pad beats
 * the device's own sensor, and the J and L keys emulate tilt when no sensor reports. Results are
 * in g and point the way gravity pulls, so lying face up reads (0, 0, -1).
 */
#include "InputTestSupport.h"

#include "engine/core/Log.h"
#include "engine/input/InputInjector.h"
#include "engine/input/TiltSource.h"

#include <cmath>
#include <limits>

namespace engine::test {
namespace {

using Acceleration = InputTest;

constexpr float kG = SDL_STANDARD_GRAVITY;

void ExpectVec(const Vector3& got, const Vector3& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

SDL_Event DeviceAccel(float x, float y, float z) {
    SDL_Event e{};
    e.type = SDL_SENSORUPDATE;
    e.sensor.which = 42;
    e.sensor.data[0] = x;
    e.sensor.data[1] = y;
    e.sensor.data[2] = z;
    return e;
}

TEST_F(Acceleration, EmulatedRollOnTheTiltKeys) {
    ExpectVec(Input::acceleration(), {0, 0, -1}, "at rest: lying face up");
    // 45 degrees at 180 degrees per second: a quarter second to full roll
    Frame({Key(SDL_SCANCODE_L, true)});
    Frames(6);
    // Seven frames at 180 / 60 = 3 degrees each make 21 degrees, so x is about 0.36 and z about
    // -0.93.
    float r = 7 * 3.0f * Mathf::Deg2Rad;
    ExpectVec(Input::acceleration(), {std::sin(r), 0, -std::cos(r)}, "rolling right");
    Frames(20);
    // By now 27 frames would have reached 81 degrees without the limit. At 45 degrees sine and
    // cosine are both the square root of 0.5.
    float s = std::sqrt(0.5f);
    ExpectVec(Input::acceleration(), {s, 0, -s}, "full roll right");

    Frame({Key(SDL_SCANCODE_L, false), Key(SDL_SCANCODE_J, true)});
    // Swinging from 45 degrees right to 45 left is 90 degrees, or 30 frames, so 40 leave a margin.
    Frames(40);
    ExpectVec(Input::acceleration(), {-s, 0, -s}, "full roll left");
    EXPECT_LT(Input::acceleration().x, -0.2f) << "past what the tilt lesson waits for";

    Frame({Key(SDL_SCANCODE_J, false)});
    Frames(20);
    ExpectVec(Input::acceleration(), {0, 0, -1}, "level again");
}

TEST_F(Acceleration, PadAccelerometerWinsOverTheEmulationWhilePluggedIn) {
    // SDL reports the push away from the ground in m/s^2; the game reads gravity in g.
    // A pad held level and rolled right by 30 degrees:
    float sin30 = 0.5f, cos30 = std::sqrt(3.0f) / 2;
    // J alone would give a negative x, so the positive x below can only come from the pad.
    // Dividing the reading by -kG turns (-0.5, 0.866, 0) g into (0.5, -0.866, 0).
    Frame({Key(SDL_SCANCODE_J, true), PadAccel(3, -sin30 * kG, cos30 * kG, 0)});
    ExpectVec(Input::acceleration(), {sin30, -cos30, 0}, "pad rolled right");
    Frame({PadRemoved(3)});
    EXPECT_LT(Input::acceleration().x, 0.0f) << "back to the held J key";
}

TEST_F(Acceleration, DeviceSensorReadingsAreUsedWithoutAPad) {
    Frame({DeviceAccel(0, 0, kG)});
    ExpectVec(Input::acceleration(), {0, 0, -1}, "lying face up");
    Frame({PadAccel(1, 0, kG, 0)});
    ExpectVec(Input::acceleration(), {0, -1, 0}, "a pad's sensor comes first");
}

TEST_F(Acceleration, NonFiniteSensorDataIsDropped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A bad event is dropped whole, including its finite components. The bad pad event must not
    // make the pad a source either, or it would hide the good device reading of 1 m/s^2, which
    // becomes about -0.102 g.
    Frame({DeviceAccel(1, 0, 0), DeviceAccel(nan, 0, kG), PadAccel(1, nan, 0, 0)});
    ExpectVec(Input::acceleration(), {-1.0f / kG, 0, 0}, "the last good reading");
}

TEST_F(Acceleration, DeviceFrameTurnsWithTheScreen) {
    // The vector gravity makes when the screen, as the player sees it, is rolled
    // to the right: screen +x. Which device axis that is depends on how the device
    // is turned.
    struct Case {
        SDL_DisplayOrientation orientation;
        Vector3 device;
        const char* what;
    };
    const Case cases[] = {
        {SDL_ORIENTATION_PORTRAIT, {1, 0, 0}, "portrait"},
        {SDL_ORIENTATION_UNKNOWN, {1, 0, 0}, "unknown: as the device"},
        {SDL_ORIENTATION_LANDSCAPE, {0, -1, 0}, "right edge up: device top points left"},
        {SDL_ORIENTATION_LANDSCAPE_FLIPPED, {0, 1, 0}, "left edge up: device top points right"},
        {SDL_ORIENTATION_PORTRAIT_FLIPPED, {-1, 0, 0}, "upside down"},
    };
    for (const Case& c : cases) ExpectVec(DeviceToScreenFrame(c.device, c.orientation), {1, 0, 0}, c.what);
    // A second direction is needed to tell a rotation from a mirror image: landscape maps (x, y)
    // to (-y, x), and a flipped sign on the second component would pass the table alone.
    ExpectVec(DeviceToScreenFrame({-1, 0, 0}, SDL_ORIENTATION_LANDSCAPE), {0, -1, 0},
              "held upright in landscape, gravity is down the screen");
}

TEST_F(Acceleration, InjectedValueOverridesEverySourceUntilCleared) {
    Frame({PadAccel(1, 0, kG, 0)});
    InputInjector::SetAcceleration({0.3f, 0, -0.95f});
    EXPECT_NE(Input::acceleration().x, 0.3f) << "applied only when the next frame starts";
    Frame();
    ExpectVec(Input::acceleration(), {0.3f, 0, -0.95f}, "injected");

    LogCapture log;
    // A refused value leaves the earlier injection in force; it neither replaces nor clears it.
    InputInjector::SetAcceleration({std::numeric_limits<float>::infinity(), 0, 0});
    Frame();
    ExpectVec(Input::acceleration(), {0.3f, 0, -0.95f}, "infinity refused");
    EXPECT_TRUE(log.Contains("[Input] Non-finite acceleration refused"));

    // The pad sends nothing new here, so its last reading must have been kept while the injection
    // covered it.
    InputInjector::ClearAcceleration();
    Frame();
    ExpectVec(Input::acceleration(), {0, -1, 0}, "the pad again");
}

TEST_F(Acceleration, RumbleWithoutAPadReportsFailure) {
    EXPECT_FALSE(Input::Rumble(200));
    EXPECT_FALSE(Input::Rumble(0));
}

} // namespace
} // namespace engine::test
