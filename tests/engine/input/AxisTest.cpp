/*
 * Follows the axes Horizontal, Vertical and Jump from SDL events and injected values to what
 * GetAxis and GetAxisRaw return. Held direction keys give a raw value of full travel at once,
 * while GetAxis ramps towards it frame by frame; sticks and triggers pass through a dead zone and
 * are not ramped. Among keys and pads, the source furthest from zero wins. Input state persists
 * between frames, so tests send only what changes.
 */
#include "InputTestSupport.h"

#include "engine/core/Log.h"
#include "engine/input/Gamepads.h"
#include "engine/input/InputInjector.h"

#include <cmath>
#include <limits>

namespace engine::test {
namespace {

using Axes = InputTest;

// Absorbs the rounding of ramps built from repeated float steps. Values that end on a limit are
// compared exactly instead, because clamping makes them exact.
constexpr float kEps = 1e-4f;

TEST_F(Axes, KeysRampUpToOneAndFallBackToZero) {
    // sensitivity and gravity 3: a third of a second each way at 60 fps
    Frame({Key(SDL_SCANCODE_RIGHT, true)});
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 3.0f / 60.0f, kEps);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    // With the frame that pressed the key this makes ten steps of 0.05, hence 0.5.
    Frames(9);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, kEps);
    Frames(10);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 1.0f, kEps);
    Frames(5);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f) << "held at 1, never past it";

    Frame({Key(SDL_SCANCODE_RIGHT, false)});
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 1.0f - 3.0f / 60.0f, kEps);
    // The release frame already took one step, so 19 more complete the 20 steps from 1 down to
    // exactly 0.
    Frames(19);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(Axes, ReversingSnapsThroughZero) {
    Frame({Key(SDL_SCANCODE_D, true)});
    Frames(30);
    ASSERT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    Frame({Key(SDL_SCANCODE_D, false), Key(SDL_SCANCODE_A, true)});
    // Without the snap the first frame would read 0.95 and the axis would need 20 frames just to
    // reach zero. Here it starts from 0 and takes one step the other way.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -3.0f / 60.0f, kEps);
}

TEST_F(Axes, KeyMapOfTheThreeAxes) {
    struct Case {
        SDL_Scancode key;
        const char* axis;
        float raw;
    };
    const Case cases[] = {
        {SDL_SCANCODE_LEFT, "Horizontal", -1}, {SDL_SCANCODE_A, "Horizontal", -1},
        {SDL_SCANCODE_RIGHT, "Horizontal", 1}, {SDL_SCANCODE_D, "Horizontal", 1},
        {SDL_SCANCODE_UP, "Vertical", 1},      {SDL_SCANCODE_W, "Vertical", 1},
        {SDL_SCANCODE_DOWN, "Vertical", -1},   {SDL_SCANCODE_S, "Vertical", -1},
        {SDL_SCANCODE_SPACE, "Jump", 1},
    };
    for (const Case& c : cases) {
        // No release is sent for the previous case's key, so without the reset LEFT would still be
        // held and cancel RIGHT.
        Input::Reset();
        Frame({Key(c.key, true)});
        EXPECT_EQ(Input::GetAxisRaw(c.axis), c.raw) << SDL_GetScancodeName(c.key);
        for (const char* other : {"Horizontal", "Vertical", "Jump"}) {
            // The string_view makes this compare text; two const char pointers would compare
            // addresses.
            if (std::string_view(other) == c.axis) continue;
            EXPECT_EQ(Input::GetAxisRaw(other), 0.0f) << SDL_GetScancodeName(c.key) << " on " << other;
        }
    }
}

TEST_F(Axes, OppositeKeysTogetherCancel) {
    // The keys come from different pairs, arrow and letter, so cancelling has to work per axis and
    // not only within one pair.
    Frame({Key(SDL_SCANCODE_LEFT, true), Key(SDL_SCANCODE_D, true)});
    Frames(10);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(Axes, JumpIsOnAtOnce) {
    Frame({Key(SDL_SCANCODE_SPACE, true)});
    // A ramp like Horizontal's would read only 0.05 after this single frame.
    EXPECT_EQ(Input::GetAxis("Jump"), 1.0f);
    Frame({Key(SDL_SCANCODE_SPACE, false)});
    EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
}

TEST_F(Axes, StickDeadZoneTable) {
    // default dead zone 0.19, the rest stretched to 0..1
    struct Case {
        float stick, want;
    };
    // Beyond the dead zone the value is (stick - 0.19) / (1 - 0.19), so 0.595 gives 0.405 / 0.81 =
    // 0.5. The sign is kept, and anything below 0.19 either way reads 0.
    const Case cases[] = {
        {0.0f, 0.0f}, {0.1f, 0.0f}, {0.18f, 0.0f}, {0.595f, 0.5f},
        {1.0f, 1.0f}, {-0.595f, -0.5f}, {-1.0f, -1.0f}, {-0.15f, 0.0f},
    };
    for (const Case& c : cases) {
        Frame({PadAxis(1, SDL_CONTROLLER_AXIS_LEFTX, c.stick)});
        EXPECT_NEAR(Input::GetAxisRaw("Horizontal"), c.want, 1e-3f) << "stick " << c.stick;
        EXPECT_NEAR(Input::GetAxis("Horizontal"), c.want, 1e-3f) << "a stick is not ramped";
    }
    EXPECT_EQ(ApplyDeadZone(std::numeric_limits<float>::quiet_NaN(), 0.19f), 0.0f);
    EXPECT_EQ(ApplyDeadZone(0.9f, 1.0f), 0.0f) << "a dead zone of the whole travel must not divide by 0";
}

TEST_F(Axes, StickUpAndTriggersDriveVertical) {
    Frame({PadAxis(1, SDL_CONTROLLER_AXIS_LEFTY, -1.0f)}); // SDL: up is negative
    EXPECT_NEAR(Input::GetAxisRaw("Vertical"), 1.0f, 1e-3f);
    // The stick is centred in the same frame because its last position would otherwise persist and
    // work against the trigger.
    Frame({PadAxis(1, SDL_CONTROLLER_AXIS_LEFTY, 0.0f), PadAxis(1, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1.0f)});
    EXPECT_NEAR(Input::GetAxisRaw("Vertical"), -1.0f, 1e-3f) << "left trigger brakes";
    // The left trigger is still held from the frame before, so -1 and +1 add up to 0.
    Frame({PadAxis(1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f)});
    EXPECT_NEAR(Input::GetAxisRaw("Vertical"), 0.0f, 1e-3f) << "both triggers cancel";
    Frame({PadAxis(1, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.0f)});
    EXPECT_NEAR(Input::GetAxis("Vertical"), 1.0f, 1e-3f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(Axes, FurthestSourceWins) {
    Frame({Key(SDL_SCANCODE_RIGHT, true), PadAxis(1, SDL_CONTROLLER_AXIS_LEFTX, -0.595f),
           PadAxis(2, SDL_CONTROLLER_AXIS_LEFTX, 0.3f)});
    // keys ramped to 0.05 this frame; pad 1 at -0.5 beats pad 2 at about 0.14
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.5f, 1e-3f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f) << "raw keys at full travel beat the pads";
}

TEST_F(Axes, UnpluggedPadLetsGo) {
    Frame({PadAxis(5, SDL_CONTROLLER_AXIS_LEFTX, 1.0f), PadButton(5, SDL_CONTROLLER_BUTTON_A, true)});
    ASSERT_NEAR(Input::GetAxis("Horizontal"), 1.0f, 1e-3f);
    ASSERT_EQ(Input::GetAxisRaw("Jump"), 1.0f);
    // No centred stick or button release is sent, so the removal alone has to clear what the pad
    // was holding.
    Frame({PadRemoved(5)});
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Jump"), 0.0f);
}

TEST_F(Axes, FocusLossZeroesThePads) {
    Frame({PadAxis(1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f)});
    ASSERT_GT(Input::GetAxis("Vertical"), 0.9f);
    Frame({FocusLost()});
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(Axes, TiltKeysLeaveTheSteeringAlone) {
    for (SDL_Scancode tilt : {SDL_SCANCODE_J, SDL_SCANCODE_L}) {
        Input::Reset();
        Frame({Key(tilt, true)});
        Frames(30);
        // Shows that the key press arrived, so the zeros below mean it is not bound to an axis.
        // Thirty frames would have ramped a bound key to full travel.
        EXPECT_NE(Input::acceleration().x, 0.0f) << SDL_GetScancodeName(tilt) << " tilts";
        for (const char* axis : {"Horizontal", "Vertical", "Jump"}) {
            EXPECT_EQ(Input::GetAxis(axis), 0.0f) << SDL_GetScancodeName(tilt) << " on " << axis;
            EXPECT_EQ(Input::GetAxisRaw(axis), 0.0f) << SDL_GetScancodeName(tilt) << " on " << axis;
        }
    }
}

TEST_F(Axes, InjectedValuesAreReadUnrampedAndClamped) {
    InputInjector::SetAxis("Horizontal", 0.4f);
    InputInjector::SetAxis("Vertical", 3.0f);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.4f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.4f);
    // 3.0 is clamped to 1, and both injected values are readable after one frame, where a ramp
    // would have moved only 0.05.
    EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f);
    Frames(3);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.4f) << "stays until cleared";

    LogCapture log;
    // The rejected NaN leaves the earlier 0.4 in place, while the clear sent alongside it still
    // takes effect and drops Vertical straight to 0.
    InputInjector::SetAxis("Horizontal", std::numeric_limits<float>::quiet_NaN());
    InputInjector::ClearAxis("Vertical");
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.4f);
    EXPECT_TRUE(log.Contains("[Input] Non-finite value for axis Horizontal"));
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(Axes, UnknownAxisReadsZeroAndIsLoggedOnce) {
    LogCapture log;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Input::GetAxis("Fire2"), 0.0f);
        EXPECT_EQ(Input::GetAxisRaw("Fire2"), 0.0f);
    }
    // Six reads through two functions leave a single entry, so polling a misspelt axis each frame
    // does not flood the log.
    EXPECT_EQ(log.Count("[Input] Input axis Fire2 is not set up"), 1u);
}

TEST_F(Axes, ConfigureRefusesNonsenseTunables) {
    InputSettings s;
    s.deadZone = 2.0f;
    s.axes[0].sensitivity = -1.0f;
    LogCapture log;
    Input::Configure(s);
    // Each rejected field falls back to its default on its own.
    EXPECT_EQ(Input::Settings().deadZone, InputSettings{}.deadZone);
    EXPECT_EQ(Input::Settings().axes[0].sensitivity, 3.0f);
    EXPECT_TRUE(log.Contains("[Input] deadZone out of range"));
    Frame({Key(SDL_SCANCODE_RIGHT, true)});
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 3.0f / 60.0f, kEps) << "a negative ramp would never move";
}

TEST_F(Axes, BadFrameDeltaDoesNotPoisonTheAxis) {
    Frame({Key(SDL_SCANCODE_RIGHT, true)}, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    Frame({}, -1.0f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    // No key event is sent here, so the press from the NaN frame must have been kept. Exactly one
    // step of 0.05 shows that neither bad delta moved the ramp; a NaN let into the running value
    // would have stayed there.
    Frame();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 3.0f / 60.0f, kEps);
}

} // namespace
} // namespace engine::test
