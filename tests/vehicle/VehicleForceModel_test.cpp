// The car's tyre, drive and steering arithmetic, checked without a physics world.
#include "vehicle/physics/VehicleForceModel.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace KRT;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
namespace Quat = engine::Quat;

namespace {

bool AllFinite(const WheelData& wd) {
    for (float v : {wd.tireSlip.x, wd.tireSlip.y, wd.tireForce.x, wd.tireForce.y, wd.dragForce.x, wd.dragForce.y,
                    wd.rawTireForce.x, wd.rawTireForce.y, wd.angularVelocity, wd.finalInput})
        if (!std::isfinite(v)) return false;
    return true;
}

// A grounded rear wheel of a four-wheel car standing on it with `downforce` newtons,
// rolling forward at `forwardSpeed` without slip.
WheelData GroundedWheel(float forwardSpeed, float downforce = 3000.0f, bool drive = true, bool brake = true) {
    WheelData wd;
    wd.wheel.drive = drive;
    wd.wheel.brake = brake;
    wd.grounded = true;
    wd.downforce = downforce;
    wd.positionRatio = 0.0f;
    wd.localVelocity = Vector2(0.0f, forwardSpeed);
    wd.angularVelocity = forwardSpeed / 0.3f;
    return wd;
}

constexpr float kRadius = 0.3f;

} // namespace

TEST(BiasCurve, MatchesItsDefinitionAndTheCacheNeverServesAStaleExponent) {
    BiasLerpContext ctx;
    struct Case {
        float x, b, expected;
    } cases[] = {
        {0.3f, 0.5f, 0.3f}, {0.0f, 0.7f, 0.0f}, {-0.2f, 0.3f, 0.0f}, {1.0f, 0.2f, 1.0f},
        {0.5f, 0.25f, 0.25f}, {0.5f, 0.0f, 0.0f}, {0.5f, 1.0f, 1.0f}, {0.81f, 0.70710678f, 0.9f},
    };
    for (const auto& c : cases) EXPECT_NEAR(VehicleForceModel::Bias(c.x, c.b, ctx), c.expected, 1e-5f) << c.x << " " << c.b;

    // Alternating biases on one context give what a fresh context gives.
    for (float bias : {0.3f, 0.9999f, 0.3f, 0.8f, 0.9999f}) {
        BiasLerpContext fresh;
        for (float x : {-0.6f, 0.2f, 0.7f})
            EXPECT_FLOAT_EQ(VehicleForceModel::BiasedLerp(x, bias, ctx), VehicleForceModel::BiasedLerp(x, bias, fresh));
    }
    // The flat curve: 1 - (1 - x)^13.29.
    EXPECT_NEAR(VehicleForceModel::BiasedLerp(0.1f, 0.9999f, ctx), 1.0f - std::pow(0.9f, 13.2877f), 1e-4f);
    EXPECT_NEAR(VehicleForceModel::BiasedLerp(-0.5f, 0.25f, ctx), -0.25f, 1e-6f);
}

TEST(BalancedValues, SplitBetweenFrontAndRear) {
    struct Case {
        float bias, positionRatio, balanced, ramp;
    } cases[] = {
        {0.5f, 0.0f, 1.0f, 1.0f}, {0.5f, 1.0f, 1.0f, 1.0f},   // even split
        {1.0f, 1.0f, 2.0f, 1.0f}, {1.0f, 0.0f, 0.0f, 0.0f},   // all front
        {0.25f, 0.0f, 1.5f, 1.0f}, {0.25f, 1.0f, 0.5f, 0.5f}, // rear-biased
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(VehicleForceModel::GetBalancedValue(1.0f, c.bias, c.positionRatio), c.balanced);
        EXPECT_FLOAT_EQ(VehicleForceModel::GetRampBalancedValue(1.0f, c.bias, c.positionRatio), c.ramp);
    }
}

TEST(DriveForceCurve, StaysNearFullAboveHalfTopSpeedAndOnlyResistsAtTop) {
    VehicleSettings s;
    s.maxSpeedForward = 40.0f;
    s.forceCurveShape = 0.5f;  // linear below half top speed
    BiasLerpContext ctx;
    const float max = 2000.0f;
    auto force = [&](float speed, float demanded) { return VehicleForceModel::DriveForce(s, speed, demanded, max, ctx); };

    EXPECT_NEAR(force(10.0f, max), 0.75f * max, 1e-2f);  // a quarter of top speed: 1 - 0.25
    EXPECT_NEAR(force(19.6f, max), 0.51f * max, 1e-2f);  // just below half: still the shaped curve
    EXPECT_GT(force(20.4f, max), 0.999f * max);          // just above half: almost flat
    EXPECT_NEAR(force(36.0f, max), (1.0f - std::pow(0.9f, 13.2877f)) * max, 1.0f);
    EXPECT_FLOAT_EQ(force(10.0f, 300.0f), 300.0f);       // under the limit the demand stands
    EXPECT_FLOAT_EQ(force(10.0f, -max), -max);           // braking against the motion gets it all

    // At and above top speed a forward demand is ignored and the result opposes the motion.
    EXPECT_FLOAT_EQ(force(40.0f, max), 0.0f);
    EXPECT_NEAR(force(44.0f, max), -0.1f * max, 1e-2f);
    EXPECT_NEAR(force(44.0f, -500.0f), -0.1f * max - 500.0f, 1e-2f);
    EXPECT_NEAR(force(-13.2f, -max), 0.1f * max, 1e-2f);  // reversing past the reverse top speed

    s.maxSpeedForward = 0.0f;  // a car with no top speed gets nothing, and no NaN
    EXPECT_FLOAT_EQ(force(0.0f, max), 0.0f);
    EXPECT_FLOAT_EQ(force(3.0f, max), 0.0f);
}

TEST(TireForces, CombinedInputByThrottleBrakeSpeedAndWheel) {
    VehicleSettings s;  // idle speed 15, rolling resistance 0.05
    struct Case {
        const char* name;
        float throttle, brake, speed;
        bool driveWheel;
        bool braking;
        float finalInput;
    } cases[] = {
        {"idle creep: no throttle below idle speed drives at full", 0.0f, 0.0f, 5.0f, true, false, 1.0f},
        {"idle creep also when rolling backwards", 0.0f, 0.0f, -2.0f, true, false, 1.0f},
        {"coasting at idle speed: rolling resistance only", 0.0f, 0.0f, 15.0f, true, true, 0.05f},
        {"a throttle below idle speed is used as it is", 0.3f, 0.0f, 5.0f, true, false, 0.3f * 1.05f - 0.05f},
        {"reverse throttle keeps its sign", -1.0f, 0.0f, 0.0f, true, false, -1.0f},
        {"full brake at idle speed", 0.0f, 1.0f, 20.0f, true, true, 1.0f},
        {"full brake on a non-drive wheel below idle speed", 0.0f, 1.0f, 5.0f, false, true, 1.0f},
        {"below idle speed a held brake brakes a drive wheel too (no creep)", 0.0f, 1.0f, 5.0f, true, true, 1.0f},
        {"a non-drive wheel with nothing pressed just rolls", 0.5f, 0.0f, 20.0f, false, true, 0.05f},
    };
    for (const auto& c : cases) {
        s.throttleInput = c.throttle;
        s.brakeInput = c.brake;
        WheelData wd = GroundedWheel(c.speed, 3000.0f, c.driveWheel);
        BiasLerpContext ctx;
        VehicleForceModel::ComputeTireForces(s, wd, kRadius, c.speed, ctx);
        EXPECT_EQ(wd.isBraking, c.braking) << c.name;
        EXPECT_NEAR(wd.finalInput, c.finalInput, 1e-5f) << c.name;
        EXPECT_TRUE(AllFinite(wd)) << c.name;
    }
}

TEST(TireForces, DriveAndBrakeForcesAreLimitedByGripAndTheHold) {
    VehicleSettings s;
    BiasLerpContext ctx;

    // Creeping on plenty of grip: the whole curve-limited drive force reaches the road
    // (a rear wheel at drive balance 0.5 gets maxDriveForce) and the wheel keeps rolling.
    WheelData drive = GroundedWheel(1.0f, 20000.0f);
    VehicleForceModel::ComputeTireForces(s, drive, kRadius, 1.0f, ctx);
    float expected = VehicleForceModel::DriveForce(s, 1.0f, 2000.0f, 2000.0f, ctx);
    EXPECT_NEAR(drive.tireForce.y, expected, 1.0f);
    EXPECT_NEAR(drive.angularVelocity * kRadius, drive.localVelocity.y, 1e-4f);

    // On little grip the same demand is cut to the friction limit and the wheel spins up.
    WheelData slick = GroundedWheel(1.0f, 500.0f);
    VehicleForceModel::ComputeTireForces(s, slick, kRadius, 1.0f, ctx);
    EXPECT_NEAR(slick.tireForce.y, slick.rawTireForce.y, 1e-3f);
    EXPECT_LE(slick.rawTireForce.y, 500.0f + 1e-3f);
    EXPECT_GT(slick.angularVelocity * kRadius, drive.angularVelocity * kRadius);

    // Braking: the force that would stop the contact, within the brake force.
    s.brakeInput = 1.0f;
    WheelData brake = GroundedWheel(20.0f, 20000.0f);
    brake.angularVelocity = 0.0f;  // locked
    brake.localRigForce = Vector2(0.0f, -1e6f);
    VehicleForceModel::ComputeTireForces(s, brake, kRadius, 20.0f, ctx);
    EXPECT_TRUE(brake.isBraking);
    EXPECT_NEAR(brake.tireForce.y, -s.maxBrakeForce, 1e-2f);  // ramp balance 1 on the rear axle at 0.5
    brake.localRigForce = Vector2(0.0f, -200.0f);             // almost stopped: only what holds it
    brake.angularVelocity = 0.0f;
    VehicleForceModel::ComputeTireForces(s, brake, kRadius, 20.0f, ctx);
    EXPECT_NEAR(brake.tireForce.y, -200.0f, 1e-3f);
}

TEST(TireForces, NoForceInTheAirOrWithoutDownforce) {
    VehicleSettings s;
    BiasLerpContext ctx;

    WheelData air = GroundedWheel(5.0f);
    air.grounded = false;
    air.localRigForce = Vector2(100.0f, 100.0f);
    VehicleForceModel::ComputeTireForces(s, air, kRadius, 5.0f, ctx);
    EXPECT_EQ(air.tireForce, Vector2(0.0f));
    EXPECT_EQ(air.dragForce, Vector2(0.0f));
    EXPECT_EQ(air.tireSlip, Vector2(0.0f));
    // Nothing resists the creep's drive force, so the wheel spins up by the full slip.
    EXPECT_NEAR(air.angularVelocity, (s.maxDriveSlip + 5.0f) / kRadius, 1e-3f);

    for (float sideways : {0.0f, 2.0f}) {
        WheelData light = GroundedWheel(5.0f, 0.0f);
        light.localVelocity.x = sideways;
        light.localRigForce = Vector2(-300.0f, 50.0f);
        VehicleForceModel::ComputeTireForces(s, light, kRadius, 5.0f, ctx);
        EXPECT_TRUE(AllFinite(light)) << sideways;
        EXPECT_EQ(light.tireForce, Vector2(0.0f)) << sideways;
        EXPECT_EQ(light.dragForce, Vector2(0.0f)) << sideways;
    }
}

TEST(RigForce, HoldsAgainstTheSlopeOnlyWhenSlow) {
    // A contact on a 10 degree slope rising along +z, carrying 3000 N.
    const float slope = 10.0f * engine::Mathf::Deg2Rad;
    engine::WheelHit hit;
    hit.normal = Vector3(0.0f, std::cos(slope), -std::sin(slope));
    hit.forwardDir = Vector3(0.0f, std::sin(slope), std::cos(slope));
    hit.sidewaysDir = glm::cross(hit.normal, hit.forwardDir);
    hit.force = 3000.0f;
    const Vector3 gravity(0.0f, -9.81f, 0.0f);

    Vector2 still = VehicleForceModel::ComputeRigForce(Vector2(0.0f), Vector3(0.0f), hit, 400.0f, gravity, 0.02f);
    // Up the slope by the weight's share along it: force / cos(slope) x sin(slope).
    EXPECT_NEAR(still.y, 3000.0f * std::tan(slope), 0.5f);
    EXPECT_NEAR(still.x, 0.0f, 1e-3f);

    // From 1 m/s there is no hold, only the force that stops the slide within the step.
    Vector2 rolling = VehicleForceModel::ComputeRigForce(Vector2(0.0f, 2.0f), hit.forwardDir * 2.0f, hit, 400.0f,
                                                         gravity, 0.02f);
    EXPECT_NEAR(rolling.y, -0.5f * 305.8f * 2.0f / 0.02f, 1.0f);  // half of min(400, 3000 / 9.81)

    // No gravity, no force: no NaN.
    hit.force = 0.0f;
    Vector2 none = VehicleForceModel::ComputeRigForce(Vector2(0.3f), Vector3(0.3f), hit, 400.0f, Vector3(0.0f), 0.02f);
    EXPECT_TRUE(std::isfinite(none.x) && std::isfinite(none.y));
}

TEST(SpringAdaptation, RestsAtTheStaticCompressionWithinTheTravel) {
    engine::JointSpring spring{35000.0f, 4000.0f, 0.5f};
    auto adapted = VehicleForceModel::AdaptSpring(spring, 350.0f, -9.81f, 0.2f);
    EXPECT_NEAR(adapted.targetPosition, 350.0f * 9.81f / 35000.0f / 0.2f, 1e-5f);
    EXPECT_FLOAT_EQ(adapted.spring, 35000.0f);
    EXPECT_FLOAT_EQ(adapted.damper, 4000.0f);

    // Too soft to carry the load within the travel: the rate is raised to carry it fully compressed.
    auto soft = VehicleForceModel::AdaptSpring({5000.0f, 4000.0f, 0.5f}, 350.0f, -9.81f, 0.2f);
    EXPECT_FLOAT_EQ(soft.targetPosition, 1.0f);
    EXPECT_NEAR(soft.spring, 350.0f * 9.81f / 0.2f, 1e-2f);
}

TEST(Steering, WheelSignsAssistThresholdAndLimit) {
    Wheel steered;
    steered.steer = true;
    Wheel fixed;
    EXPECT_FLOAT_EQ(VehicleForceModel::WheelSteerAngle(12.0f, steered, 1.0f), 12.0f);
    EXPECT_FLOAT_EQ(VehicleForceModel::WheelSteerAngle(12.0f, steered, 0.0f), -12.0f);
    EXPECT_FLOAT_EQ(VehicleForceModel::WheelSteerAngle(12.0f, fixed, 1.0f), 0.0f);

    VehicleSettings s;  // assist on, ratio 0.5, max 35
    s.steerInput = 0.2f;
    struct Case {
        float speed, speedAngle, expected;
    } cases[] = {
        {20.0f, 2.0f, 7.0f},                  // a slide of 2 degrees or less gets no assist
        {20.0f, -1.5f, 7.0f},
        {20.0f, 3.0f, 7.0f + 3.0f * 0.5f},    // from 3 degrees the full assist
        {20.0f, 2.5f, 7.0f + 2.5f * 0.5f * 0.5f},
        {1.55f, 10.0f, 7.0f + 10.0f * 0.5f * 0.5f},  // half the speed factor at 1.55 m/s
        {20.0f, 80.0f, 35.0f},                // clamped to the steering range
    };
    for (const auto& c : cases)
        EXPECT_NEAR(VehicleForceModel::ComputeSteerAngle(s, c.speed, c.speedAngle), c.expected, 1e-4f)
            << c.speed << " " << c.speedAngle;

    s.steeringAssist = false;
    s.steeringLimit = true;
    s.steerInput = 1.0f;
    EXPECT_NEAR(VehicleForceModel::ComputeSteerAngle(s, 20.0f, 0.0f), std::asin(0.3f) * engine::Mathf::Rad2Deg, 1e-3f);
    EXPECT_NEAR(VehicleForceModel::ComputeSteerAngle(s, 20.0f, -25.0f), 25.0f, 1e-3f);  // raised to the slide
    EXPECT_FLOAT_EQ(VehicleForceModel::ComputeSteerAngle(s, 0.0f, 0.0f), 35.0f);        // no limit at rest
}

TEST(Steering, CorrectionMeasuresTheTurnInTheCarsPlane) {
    Quaternion car = Quat::Euler(0.0f, 70.0f, 0.0f);
    EXPECT_NEAR(VehicleForceModel::CorrectSteerAngle(20.0f, car, car), 20.0f, 1e-3f);
    EXPECT_NEAR(VehicleForceModel::CorrectSteerAngle(-20.0f, car, car), -20.0f, 1e-3f);
    // A wheel leaning 30 degrees about its forward axis turns less in the car's plane.
    Quaternion leaning = car * Quat::Euler(0.0f, 0.0f, 30.0f);
    float expected = std::atan(std::tan(20.0f * engine::Mathf::Deg2Rad) * std::cos(30.0f * engine::Mathf::Deg2Rad));
    EXPECT_NEAR(VehicleForceModel::CorrectSteerAngle(20.0f, leaning, car), expected * engine::Mathf::Rad2Deg, 1e-2f);
}

TEST(SpeedAngle, SignedBySideAndZeroAtRest) {
    const Vector3 fwd(0, 0, 1), right(1, 0, 0);
    EXPECT_NEAR(VehicleForceModel::SignedSpeedAngle(Vector3(1, 0, 1), fwd, right), 45.0f, 1e-3f);
    EXPECT_NEAR(VehicleForceModel::SignedSpeedAngle(Vector3(-1, 0, 1), fwd, right), -45.0f, 1e-3f);
    EXPECT_NEAR(VehicleForceModel::SignedSpeedAngle(Vector3(0, 0, -3), fwd, right), 180.0f, 1e-3f);
    EXPECT_EQ(VehicleForceModel::SignedSpeedAngle(Vector3(0.0f), fwd, right), 0.0f);
}

TEST(SlipMeasures, CombinedSlipAndSlipAngle) {
    EXPECT_NEAR(VehicleForceModel::ComputeSlipAngle(Vector2(1.0f, -1.0f)), engine::Mathf::PI / 4, 1e-5f);
    EXPECT_EQ(VehicleForceModel::ComputeSlipAngle(Vector2(0.005f, 0.0f)), 0.0f);
    EXPECT_NEAR(VehicleForceModel::ComputeCombinedSlip(Vector2(3.0f, 4.0f), Vector2(2.0f, 1.0f)),
                std::sqrt(1.2f * 1.2f + 1.0f), 1e-5f);
    EXPECT_NEAR(VehicleForceModel::ComputeCombinedSlip(Vector2(0.0f), Vector2(3.0f, 4.0f)), 5.0f, 1e-5f);
}
