// The player's driver and the race buttons: the decisions as tables, then the driver on
// the demo car: lane change under the heading assist, reverse, finish coast, stuck test
// and the tutorial's auto-pilot.
#include "CarTestWorld.h"

#include "engine/input/InputInjector.h"
#include "foundation/data/DataManager.h"
#include "race/core/GameRaceController.h"
#include "vehicle/physics/DriverInputModel.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;
using car_test::CarWorld;
using car_test::kStep;
using KRT::DriverInputModel;
using KRT::PlayerControls;

namespace {

// Signed heading in degrees: positive is a turn to the right, negative to the left.
float Yaw(const Transform& t) { return DriverInputModel::SignedYaw(t.rotation()); }

TEST(DriverDecision, ForwardReverseAndBrakingFromTheSignedSpeed) {
    struct Case {
        const char* name;
        float speed, axis, accel, brake;
        bool gasButton;
        // The three expected outputs. tempThrottle can differ from throttle: with the gas button
        // off, braking at speed leaves throttle at 1 and brings only tempThrottle to 0.
        float throttle, brakeOut, tempThrottle;
    } cases[] = {
        {"gas while rolling", 10.0f, 1.0f, 0.0f, 0.0f, true, 1.0f, 0.0f, 1.0f},
        {"brake button while rolling", 10.0f, 0.0f, 0.0f, 1.0f, true, 0.0f, 1.0f, 0.0f},
        {"pulling the axis back brakes", 10.0f, -1.0f, 0.0f, 0.0f, true, 0.0f, 1.0f, 0.0f},
        {"brake at a standstill reverses", 0.0f, 0.0f, 0.0f, 0.8f, true, -0.8f, 0.0f, -0.8f},
        {"a light brake at a standstill does nothing", 0.05f, 0.0f, 0.0f, 0.1f, true, 0.0f, 0.0f, 0.0f},
        {"gas rolling backwards brakes first", -2.0f, 0.0f, 1.0f, 0.0f, true, 0.0f, 1.0f, 0.0f},
        {"gas barely rolling backwards drives", -0.05f, 0.0f, 0.7f, 0.0f, true, 0.7f, 0.0f, 0.7f},
        {"gas button off: full throttle by itself", 0.0f, 0.0f, 0.0f, 0.0f, false, 1.0f, 0.0f, 1.0f},
        {"gas button off: braking at speed cuts the throttle", 10.0f, 0.0f, 0.0f, 1.0f, false, 1.0f, 1.0f, 0.0f},
        {"gas button off: brake at a standstill reverses", 0.0f, 0.0f, 0.0f, 1.0f, false, -1.0f, 0.0f, -1.0f},
    };
    for (const auto& c : cases) {
        PlayerControls in;
        in.throttleAndBrakeAxis = c.axis;
        in.mobile.accelInput = c.accel;
        in.mobile.brakeInput = c.brake;
        in.useGasButton = c.gasButton;
        // The same brake press means different things by speed: at 10 it gives brake 1, at 0 a
        // press of 0.8 gives throttle -0.8 and no brake.
        auto d = DriverInputModel::DecidePlayerInput(in, c.speed);
        EXPECT_FLOAT_EQ(d.throttleInput, c.throttle) << c.name;
        EXPECT_FLOAT_EQ(d.brakeInput, c.brakeOut) << c.name;
        EXPECT_FLOAT_EQ(d.tempthrottleInput, c.tempThrottle) << c.name;
    }
    PlayerControls boost;
    boost.mobile.brakeInput = 1.0f;
    // Without a boost the table expects tempThrottle 0 for a full brake at speed, in both gas
    // button modes. Boosting keeps it at 1.
    boost.nitroBoosting = true;
    EXPECT_FLOAT_EQ(DriverInputModel::DecidePlayerInput(boost, 20.0f).tempthrottleInput, 1.0f);
}

TEST(DriverDecision, SteerFromAxisButtonsOrTiltWithTheTiltDeadZone) {
    struct Case {
        const char* name;
        ControlVihecle control;
        float axis, button, tilt;
        // Tilt is scaled by 0.28: 0.5 gives 0.14, and 5 gives 1.4, clamped to 1. The dead zone
        // affects only the value handed over: a tilt of 0.05 still yields steer 0.014 but hands
        // over 0.
        float steer, handedOver;
    } cases[] = {
        {"buttons add to the axis, clamped", ControlVihecle::Right, 0.5f, 1.0f, 0.0f, 1.0f, 1.0f},
        {"buttons ignore the tilt", ControlVihecle::Left, 0.0f, -0.4f, 3.0f, -0.4f, -0.4f},
        {"a small tilt is inside the dead zone", ControlVihecle::TiltSteering, 0.0f, 1.0f, 0.05f, 0.014f, 0.0f},
        {"a tilt beyond it steers", ControlVihecle::TiltSteering, 0.0f, 0.0f, -0.5f, -0.14f, -0.14f},
        {"a large tilt clamps", ControlVihecle::TiltSteering, 0.0f, 0.0f, 5.0f, 1.0f, 1.0f},
    };
    for (const auto& c : cases) {
        PlayerControls in;
        in.control = c.control;
        in.steerAxis = c.axis;
        in.mobile.steerInput = c.button;
        in.tiltSideways = c.tilt;
        auto d = DriverInputModel::DecidePlayerInput(in, 10.0f);
        EXPECT_NEAR(d.steerInput, c.steer, 1e-6f) << c.name;
        EXPECT_NEAR(d.tempSteerInput, c.handedOver, 1e-6f) << c.name;
    }
}

TEST(HeadingAssist, ErrorIsMinusSinTwiceTheYawAndSteersBackTowardTheRoad) {
    // The error peaks at 45 degrees and shrinks again beyond it: at 80 degrees it is -sin 160 =
    // -0.342, the same as at 10 degrees. Its size alone therefore does not tell how far the car
    // has turned.
    for (float yaw : {0.0f, 10.0f, 30.0f, -30.0f, 45.0f, 80.0f})
        EXPECT_NEAR(DriverInputModel::HeadingError(Quat::Euler(0.0f, yaw, 0.0f)),
                    -std::sin(2.0f * yaw * Mathf::Deg2Rad), 1e-5f)
            << yaw;

    // The limit is compared with the error, not with the yaw. An error of 0.707 is sin(2 x 22.5
    // degrees), so the assist starts to cancel steering at a yaw of 22.5 degrees.
    const float cosValue = std::cos(45.0f * Mathf::Deg2Rad);
    struct Case {
        const char* name;
        float d, steer;
        // The expected return value: true when the assist has taken a hand in the steer, even if
        // the steer comes out unchanged as in the second row.
        bool corrects;
        float steerAfter;
    } cases[] = {
        {"30 degrees right: steering further right is cancelled", -0.866f, 1.0f, true, 0.0f},
        {"30 degrees right: steering back left is kept", -0.866f, -0.6f, true, -0.6f},
        {"inside the limit, hands off: the steer creeps toward d", -0.34f, 0.0f, true, -0.34f * 12.0f * kStep},
        {"inside the limit, steering: the player is left alone", -0.34f, 0.5f, false, 0.5f},
    };
    for (const auto& c : cases) {
        // AssistSteer changes the steer in place, so each row works on its own copy.
        float steer = c.steer;
        EXPECT_EQ(DriverInputModel::AssistSteer(c.d, cosValue, steer, kStep), c.corrects) << c.name;
        EXPECT_NEAR(steer, c.steerAfter, 1e-6f) << c.name;
    }
}

TEST(BodyLean, LeansAgainstTheSteerUpToAboutThirtyDegreesAndSwingsBackTwiceAsFast) {
    // Both values are carried from call to call: the lean angle builds up step by step and the
    // scale holds the current swing speed factor.
    float lean = 0.0f, scale = 1.0f;
    DriverInputModel::Lean(lean, scale, 1.0f, 60.0f, kStep);
    // One step at rate 60: 60 x 0.02 s = 1.2 degrees.
    EXPECT_NEAR(lean, -1.2f, 1e-5f);  // steering right rolls to a negative angle
    // Four more seconds at that rate would reach about -241 degrees, so the checks below show that
    // the lean stops near 30.
    for (int i = 0; i < 200; ++i) DriverInputModel::Lean(lean, scale, 1.0f, 60.0f, kStep);
    EXPECT_LT(lean, -29.0f);
    EXPECT_GT(lean, -31.5f);

    float before = lean;
    DriverInputModel::Lean(lean, scale, -1.0f, 60.0f, kStep);  // reversed against the lean
    EXPECT_FLOAT_EQ(scale, 2.0f);
    // The doubled scale turns the step of 1.2 degrees into 2.4.
    EXPECT_NEAR(lean - before, 2.4f, 1e-4f);

    for (int i = 0; i < 100; ++i) DriverInputModel::Lean(lean, scale, 0.0f, 60.0f, kStep);
    EXPECT_NEAR(lean, 0.0f, 0.1f);  // hands off: back upright
}

TEST(RaceButtons, PublishTheLargestAccelerationDemandEachStep) {
    using Target = KRT::InputManager::MobileInputStruct;
    struct Case {
        Target target;
        // In these rows the largest active demand wins, less the brake and never below 0. The
        // steering share counts only while steering and the boost share only while boosting: with
        // boost held and no steer, 0.9 - 0.1 = 0.8.
        float autoAccel, steerAccel, boostAccel, expected;
    } cases[] = {
        {{0.7f, 0.0f, 0.0f, false}, 0.0f, 0.0f, 0.0f, 0.7f},
        {{0.0f, 0.0f, 0.0f, false}, 0.5f, 0.0f, 0.0f, 0.5f},
        {{0.0f, 0.3f, 0.0f, false}, 0.5f, 0.0f, 0.0f, 0.2f},
        {{0.0f, 0.0f, -1.0f, false}, 0.2f, 0.8f, 0.0f, 0.8f},
        {{0.0f, 0.1f, 0.0f, true}, 0.2f, 0.8f, 0.9f, 0.8f},
        {{0.0f, 1.0f, 0.0f, false}, 0.5f, 0.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(KRT::InputManager::MobileAccel(c.target, c.autoAccel, c.steerAccel, c.boostAccel), c.expected, 1e-6f);

    Engine engine;
    // MobileInput is static and outlives the engine, so it is emptied here and again at the end to
    // keep presses from reaching other tests.
    KRT::InputManager::MobileInput = {};
    auto* buttons = GameObject::Create("Buttons")->AddComponent<KRT::InputManager>();
    buttons->SetAccelMobile(1.0f);
    buttons->SetSteerMobile(-1.0f);
    buttons->SetBoostMobile(true);
    EXPECT_EQ(KRT::InputManager::MobileInput.accelInput, 0.0f);  // published in the physics step
    engine.RunFrame(kStep);
    EXPECT_EQ(KRT::InputManager::MobileInput.accelInput, 1.0f);
    EXPECT_EQ(KRT::InputManager::MobileInput.steerInput, -1.0f);
    EXPECT_TRUE(KRT::InputManager::MobileInput.boostButton);
    // Clearing takes the same path as pressing: the published values are checked after another
    // step has run.
    buttons->ClearCached();
    engine.RunFrame(kStep);
    EXPECT_EQ(KRT::InputManager::MobileInput.accelInput, 0.0f);
    EXPECT_FALSE(KRT::InputManager::MobileInput.boostButton);
    KRT::InputManager::MobileInput = {};
}

// ---- the driver on the car ---------------------------------------------------------------------

TEST(Driver, DrivesOnlyOnceStartedAndWhileTheRaceIsLive) {
    {
        CarWorld idle;  // never started
        idle.car.driver->SetEnabled(true);
        // A marker value: with no input pressed the driver would write something else, so finding
        // 0.3 again shows that it wrote nothing.
        idle.vc().throttleInput = 0.3f;
        idle.Run(0.2f);
        EXPECT_FALSE(idle.car.driver->isStart);
        EXPECT_FLOAT_EQ(idle.vc().throttleInput, 0.3f);
    }

    CarWorld w(true);  // started by the race before the driver's first frame
    w.Run(0.1f);
    EXPECT_TRUE(w.car.driver->isStart);
    InputInjector::SetAxis("Vertical", 1.0f);
    w.Run(0.1f);
    EXPECT_FLOAT_EQ(w.vc().throttleInput, 1.0f);
    auto* race = GameObject::Find("Race")->GetComponent<GameRaceController>();
    // The axis is still held at 1, so a driver that kept working would overwrite the marker set
    // next.
    race->_isRacing = false;
    w.vc().throttleInput = 0.3f;
    w.Run(0.1f);
    EXPECT_FLOAT_EQ(w.vc().throttleInput, 0.3f);
}

TEST(Driver, FollowsTheDataHubsSteeringChoiceAndGasMode) {
    struct Case {
        const char* name;
        ControlVihecle control;
        bool gasButton;
        float tilt, steer, throttle;
    } cases[] = {
        {"buttons: the tilt is ignored", ControlVihecle::Right, true, 0.5f, 0.0f, 0.0f},
        {"tilt inside the dead zone", ControlVihecle::TiltSteering, true, 0.05f, 0.0f, 0.0f},
        {"tilt beyond it", ControlVihecle::TiltSteering, true, 0.5f, 0.14f, 0.0f},
        {"gas button off: full throttle untouched", ControlVihecle::Left, false, 0.0f, 0.0f, 1.0f},
    };
    for (const auto& c : cases) {
        // Created without starting the race, because the data hub must be in place before
        // StartRace looks for it.
        CarWorld w(false);
        auto* hub = GameObject::Create("Data")->AddComponent<DataManager>();
        hub->_gameData.controlVihecle = c.control;
        hub->useGasButton = c.gasButton;
        CarDemo::StartRace(w.car, w.road);  // finds the hub itself
        w.car.driver->SetEnabled(true);
        // The sideways tilt is the x component. A tilt of 0.5 x 0.28 gives the expected steer of
        // 0.14.
        InputInjector::SetAcceleration(Vector3(c.tilt, 0.0f, -1.0f));
        w.Run(0.1f);
        EXPECT_NEAR(w.vc().steerInput, c.steer, 0.02f) << c.name;  // the heading assist adds nothing when straight
        EXPECT_FLOAT_EQ(w.vc().throttleInput, c.throttle) << c.name;
        // Injected acceleration is not tied to the world, so it is cleared before the next case
        // builds a new one.
        InputInjector::ClearAcceleration();
    }
}

TEST(Driver, TheBrakeButtonReversesFromAStandstillAndTheGasBrakesARollBack) {
    CarWorld w(true);
    auto* buttons = GameObject::Find("Race")->GetComponent<KRT::InputManager>();
    w.vc().defaultSpeedIdle = 0.0f;  // keep the creep out of the way at rest
    buttons->SetBrakeMobile(1.0f);
    // Long enough for the car to gather real backward speed, so that the gas pressed next meets a
    // roll back and not a standstill.
    w.Run(2.0f);
    EXPECT_LT(w.vc().speed(), -3.0f);
    EXPECT_FLOAT_EQ(w.vc().throttleInput, -1.0f);

    buttons->SetBrakeMobile(0.0f);
    buttons->SetAccelMobile(1.0f);
    // The buttons are published in a physics step and then read by the driver; two steps leave
    // time for both.
    w.Run(2 * kStep);
    EXPECT_FLOAT_EQ(w.vc().brakeInput, 1.0f);  // still rolling back: the gas brakes
    EXPECT_FLOAT_EQ(w.vc().throttleInput, 0.0f);
    float took = w.RunUntil([&] { return w.vc().speed() > 1.0f; }, 5.0f);
    EXPECT_LT(took, 3.0f);
    EXPECT_FLOAT_EQ(w.vc().throttleInput, 1.0f);
}

TEST(Driver, ALaneChangeSettlesUnderTheHeadingAssistWithoutOvershoot) {
    CarWorld w(true);
    InputInjector::SetAxis("Vertical", 1.0f);
    // The rest of the test needs this speed, so it stops here if the time runs out.
    ASSERT_LT(w.RunUntil([&] { return w.vc().speed() >= 25.0f; }, 10.0f), 10.0f);
    float x0 = w.t().position().x;

    InputInjector::SetAxis("Horizontal", 1.0f);
    float widest = 0.0f;
    for (int i = 0; i < 40; ++i) {  // 0.8 s of full right steer
        w.engine.RunFrame(kStep);
        widest = std::max(widest, Yaw(w.t()));
    }
    InputInjector::SetAxis("Horizontal", 0.0f);
    float overshoot = 0.0f, settled = 0.0f;
    for (int i = 0; i < 150; ++i) {  // 3 s hands off
        w.engine.RunFrame(kStep);
        float yaw = Yaw(w.t());
        // The turn was to the right, so an overshoot is a negative yaw and the minimum keeps the
        // worst one.
        overshoot = std::min(overshoot, yaw);
        // Only the last of the three seconds counts, from i = 100 on, and the largest yaw in it
        // must be small.
        if (i * kStep >= 2.0f) settled = std::max(settled, std::fabs(yaw));
        // The yaw may go on growing after the steer is let go, so the maximum is still followed
        // here.
        widest = std::max(widest, yaw);
    }
    EXPECT_GT(widest, 5.0f);
    EXPECT_LT(widest, 22.5f + 1.0f);  // steering past d = cos 45 degrees is cancelled
    EXPECT_GT(overshoot, -5.0f);
    EXPECT_LT(settled, 1.0f);  // within 2 s of letting go, and it stays
    EXPECT_GT(w.t().position().x - x0, 2.0f);  // a lane to the right
}

TEST(Driver, AfterTheFinishItReportsThrottleThenBrakesToAStop) {
    CarWorld w(true);
    InputInjector::SetAxis("Vertical", 1.0f);
    ASSERT_LT(w.RunUntil([&] { return w.vc().speed() >= 30.0f; }, 10.0f), 10.0f);
    const float v0 = Vec::Magnitude(w.car.body->velocity());
    // The finish switches the controller off and fixes the deceleration from the speed at that
    // moment: 30 m/s gives 900 / 100 = 9 m/s lost per second.
    w.car.driver->GameComplete();
    EXPECT_FALSE(w.vc().enabled());
    EXPECT_NEAR(w.car.driver->endSpeed, v0 * v0 / 100.0f, 1e-3f);

    // The checks at 0.4 s and 0.6 s bracket the change from reported throttle to brake.
    w.Run(0.4f);
    EXPECT_FLOAT_EQ(w.vc().throttleInput, 1.0f);
    EXPECT_FLOAT_EQ(w.vc().brakeInput, 0.0f);
    w.Run(0.2f);
    EXPECT_FLOAT_EQ(w.vc().throttleInput, 0.0f);
    EXPECT_FLOAT_EQ(w.vc().brakeInput, 1.0f);
    float vStart = Vec::Magnitude(w.car.body->velocity());
    w.Run(1.0f);
    EXPECT_NEAR(Vec::Magnitude(w.car.body->velocity()), vStart - v0 * v0 / 100.0f, 0.5f);
    // From 30 m/s at 9 m/s per second a stop takes about 3.3 s; with the second above the car has
    // had 4.
    w.Run(3.0f);
    EXPECT_LT(Vec::Magnitude(w.car.body->velocity()), 0.3f);
}

TEST(Driver, ACarTurnedAwayTooLongIsSetUpright) {
    struct Case {
        const char* name;
        float yaw;
        bool reset;
    } cases[] = {{"80 degrees left", -80.0f, true}, {"100 degrees right", 100.0f, true}, {"10 degrees left", -10.0f, false}};
    for (const auto& c : cases) {
        CarWorld w(true);
        // With the race off the driver leaves the controls alone, so the brake set below holds the
        // car. The check for a turned car still runs.
        GameObject::Find("Race")->GetComponent<GameRaceController>()->_isRacing = false;
        // An idle speed below 0 keeps a standing car from creeping forward.
        w.vc().defaultSpeedIdle = -1.0f;
        w.vc().brakeInput = 1.0f;
        w.Run(0.2f);
        w.t().SetRotation(Quat::Euler(0.0f, c.yaw, 0.0f));
        // The checks after 2.8 s and 3.3 s bracket the waiting time: still turned at the first,
        // set straight at the second.
        w.Run(2.8f);
        EXPECT_NEAR(Yaw(w.t()), c.yaw, 1.0f) << c.name;
        w.Run(0.5f);
        EXPECT_NEAR(Yaw(w.t()), c.reset ? 0.0f : c.yaw, 1.0f) << c.name;
    }

    CarWorld w(true);
    GameObject::Find("Race")->GetComponent<GameRaceController>()->_isRacing = false;
    w.vc().defaultSpeedIdle = -1.0f;
    w.vc().brakeInput = 1.0f;
    w.t().SetRotation(Quat::Euler(0.0f, -80.0f, 0.0f));
    w.Run(2.0f);
    w.t().SetRotation(Quat::Euler(0.0f, -10.0f, 0.0f));  // back within the limit for a frame
    w.engine.RunFrame(kStep);
    w.t().SetRotation(Quat::Euler(0.0f, -80.0f, 0.0f));
    // By now the car has been turned away for 4 s in total, more than enough for a reset if the
    // single frame in between had not restarted the count.
    w.Run(2.0f);
    EXPECT_NEAR(Yaw(w.t()), -80.0f, 1.0f);  // the count started again
    // 3.2 s since the restart, so the reset is due.
    w.Run(1.2f);
    EXPECT_NEAR(Yaw(w.t()), 0.0f, 1.0f);
}

TEST(Driver, TheTutorialAutoPilotRunsTheCarIntoItsTarget) {
    CarWorld w(true);
    InputInjector::SetAxis("Vertical", 1.0f);
    w.RunUntil([&] { return w.vc().speed() >= 20.0f; }, 10.0f);
    GameObject* bot = GameObject::Create("Bot");
    // 80 m ahead and 6 m to the right, so the car has to steer to hit it.
    bot->transform()->SetPosition(w.t().position() + Vector3(6.0f, 0.0f, 80.0f));

    w.car.driver->SetTarget(bot->transform());
    // SetTarget sets the body's speed at once, before any step has run.
    EXPECT_NEAR(Vec::Magnitude(w.car.body->velocity()), 31.0f, 1e-3f);
    w.Run(kStep);
    EXPECT_FLOAT_EQ(w.vc().throttleInput, 1.0f);
    EXPECT_GT(w.vc().steerInput, 0.0f);  // the target is to the right
    EXPECT_NEAR(w.vc().steerInput, w.car.driver->_airightDot * w.car.driver->steerAmount, 1e-6f);
    // Stops 5 m short of the target, where the sideways distance must already be closed to within
    // 1 m.
    w.RunUntil([&] { return w.t().position().z > bot->transform()->position().z - 5.0f; }, 5.0f);
    EXPECT_NEAR(w.t().position().x, bot->transform()->position().x, 1.0f);

    w.car.driver->OnFinishTutorial();
    InputInjector::SetAxis("Vertical", 0.0f);
    // Full left on the axis: the steer must match it exactly once the auto-pilot has let go.
    InputInjector::SetAxis("Horizontal", -1.0f);
    w.Run(2 * kStep);
    EXPECT_FLOAT_EQ(w.vc().steerInput, -1.0f);  // the player drives again
}

} // namespace
