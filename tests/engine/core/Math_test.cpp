/*
 * Checks the scalar, vector, quaternion and color helpers against small hand-worked numbers. The
 * tests share no state, so each one can be read and run alone. Cases gather at the edges of the
 * input: zero vectors, NaN, reversed ranges, opposite directions and interpolation factors outside
 * 0 to 1. Results that pass through roots or trigonometry are compared with a tolerance, angles by
 * their wrapped difference.
 */
#include "engine/core/Color.h"
#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using namespace engine;

namespace {

// The tolerance applies to each component by itself, not to the distance between the vectors. A
// failure is reported at the line in this helper, so the values in the message have to identify
// the call.
void ExpectVec(const Vector3& expected, const Vector3& actual, float tol = 1e-4f) {
    EXPECT_NEAR(expected.x, actual.x, tol);
    EXPECT_NEAR(expected.y, actual.y, tol);
    EXPECT_NEAR(expected.z, actual.z, tol);
}

// Angles read back in [0, 360) may land on either side of 0/360.
void ExpectAngles(const Vector3& expected, const Vector3& actual) {
    // DeltaAngle wraps the difference, so 0 against 359.9999 counts as about 0.0001 and not as
    // 360. The raw angle is streamed because the message would otherwise show the difference
    // alone.
    EXPECT_NEAR(0.0f, Mathf::DeltaAngle(expected.x, actual.x), 1e-3f) << "x " << actual.x;
    EXPECT_NEAR(0.0f, Mathf::DeltaAngle(expected.y, actual.y), 1e-3f) << "y " << actual.y;
    EXPECT_NEAR(0.0f, Mathf::DeltaAngle(expected.z, actual.z), 1e-3f) << "z " << actual.z;
}

} // namespace

TEST(Mathf, RoundingTable) {
    struct Case { float v; int round; int floor; int ceil; };
    // Exact halves go to the even neighbour: 0.5 gives 0, 1.5 gives 2 and 2.5 gives 2, while
    // 2.5001 gives 3. Values outside the int range saturate at INT_MAX or INT_MIN, since a plain
    // cast of them is undefined in C++.
    const Case cases[] = {
        {0.5f, 0, 0, 1},   {1.5f, 2, 1, 2},   {2.5f, 2, 2, 3},   {3.5f, 4, 3, 4},
        {-0.5f, 0, -1, 0}, {-1.5f, -2, -2, -1}, {-2.5f, -2, -3, -2}, {2.4999f, 2, 2, 3},
        {2.5001f, 3, 2, 3}, {-7.0f, -7, -7, -7}, {1e10f, INT_MAX, INT_MAX, INT_MAX},
        {-1e10f, INT_MIN, INT_MIN, INT_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.round, Mathf::RoundToInt(c.v)) << c.v;
        EXPECT_EQ(c.floor, Mathf::FloorToInt(c.v)) << c.v;
        EXPECT_EQ(c.ceil, Mathf::CeilToInt(c.v)) << c.v;
        // The saturated rows are left out here: INT_MAX as a float is 2147483648, which is not
        // 1e10.
        if (std::fabs(c.v) < 1e9f) {
            EXPECT_EQ(static_cast<float>(c.round), Mathf::Round(c.v)) << c.v;
        }
    }
    EXPECT_EQ(0, Mathf::RoundToInt(std::nanf("")));
}

TEST(Mathf, ScalarRules) {
    // Zero counts as positive, so a caller cannot use Sign to detect zero.
    EXPECT_EQ(1.0f, Mathf::Sign(0.0f));
    EXPECT_EQ(-1.0f, Mathf::Sign(-0.1f));
    // `a < b ? a : b`: a NaN first argument is dropped, a NaN second one is returned.
    EXPECT_EQ(2.0f, Mathf::Min(std::nanf(""), 2.0f));
    // NaN compares unequal to itself, so this needs isnan where EXPECT_EQ would fail.
    EXPECT_TRUE(std::isnan(Mathf::Min(2.0f, std::nanf(""))));
    // Lerp clamps its factor to 0 to 1, so 3 gives the end value 10; LerpUnclamped below carries
    // on to 30.
    EXPECT_EQ(10.0f, Mathf::Lerp(0.0f, 10.0f, 3.0f));
    EXPECT_EQ(0.0f, Mathf::Lerp(0.0f, 10.0f, -1.0f));
    EXPECT_EQ(30.0f, Mathf::LerpUnclamped(0.0f, 10.0f, 3.0f));
    // Equal ends would mean dividing by zero; the agreed answer is 0 whatever the value is.
    EXPECT_EQ(0.0f, Mathf::InverseLerp(5.0f, 5.0f, 7.0f));
    EXPECT_EQ(1.0f, Mathf::InverseLerp(0.0f, 10.0f, 20.0f));
    // A descending range works too: (7.5 - 10) / (0 - 10) = 0.25.
    EXPECT_FLOAT_EQ(0.25f, Mathf::InverseLerp(10.0f, 0.0f, 7.5f));
    EXPECT_EQ(3.0f, Mathf::MoveTowards(0.0f, 10.0f, 3.0f));
    // With 1 left to go and a step of 3, the result lands on the target and does not pass it to
    // 12.
    EXPECT_EQ(10.0f, Mathf::MoveTowards(9.0f, 10.0f, 3.0f));
    EXPECT_EQ(-3.0f, Mathf::MoveTowards(0.0f, -10.0f, 3.0f));
    // Negative input wraps up into the range, -0.5 + 2 = 1.5, where fmod would return -0.5.
    EXPECT_FLOAT_EQ(1.5f, Mathf::Repeat(-0.5f, 2.0f));
    EXPECT_FLOAT_EQ(1.0f, Mathf::PingPong(3.0f, 2.0f));
    // 350 - 10 = 340 is more than half a turn, so it becomes 340 - 360 = -20. Exactly half a turn
    // stays +180.
    EXPECT_FLOAT_EQ(-20.0f, Mathf::DeltaAngle(10.0f, 350.0f));
    EXPECT_FLOAT_EQ(180.0f, Mathf::DeltaAngle(0.0f, 180.0f));
    // Takes the short way round and does not wrap the result.
    EXPECT_FLOAT_EQ(-5.0f, Mathf::LerpAngle(10.0f, 340.0f, 0.5f));
    EXPECT_FLOAT_EQ(5.0f, Mathf::SmoothStep(0.0f, 10.0f, 0.5f));
    // 1 + 1e-7 rounds to the next float above 1, so a plain == would already tell these two apart.
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
}

TEST(Mathf, SmoothDampReachesTargetWithoutOvershootOrNaN) {
    float v = 0.0f, x = 0.0f;
    for (int i = 0; i < 200; ++i) {
        // v carries the speed from one step to the next, so the same variable must be passed each
        // time. 200 steps of 0.02 make 4 seconds, more than 13 smoothing times.
        x = Mathf::SmoothDamp(x, 10.0f, v, 0.3f, Mathf::Infinity, 0.02f);
        ASSERT_LE(x, 10.0f);
    }
    EXPECT_NEAR(10.0f, x, 1e-3f);
    float vel = 1.0f;
    // A zero time step must hold the value and leave a finite speed; a NaN in vel would spoil the
    // later calls that receive it.
    EXPECT_EQ(2.0f, Mathf::SmoothDamp(2.0f, 5.0f, vel, 0.3f, 10.0f, 0.0f));
    EXPECT_TRUE(std::isfinite(vel));
    // maxSpeed caps the step.
    vel = 0.0f;
    // A speed limit of 1 over 0.1 seconds allows about 0.1 of travel, however far away the target
    // is.
    float y = Mathf::SmoothDamp(0.0f, 100.0f, vel, 1.0f, 1.0f, 0.1f);
    EXPECT_LT(y, 0.2f);
}

TEST(Vec, NormalizeAnglesAndProjections) {
    // A vector this short normalizes to zero, not to a unit vector in an unreliable direction.
    ExpectVec(Vec::zero, Vec::Normalized(Vector3(1e-6f, 0, 0)));
    ExpectVec(Vector3(0.6f, 0, 0.8f), Vec::Normalized(Vector3(3, 0, 4)));
    EXPECT_EQ(0.0f, Vec::Angle(Vec::zero, Vec::forward));
    EXPECT_NEAR(90.0f, Vec::Angle(Vec::forward, Vec::right), 1e-4f);
    EXPECT_NEAR(180.0f, Vec::Angle(Vec::forward, Vec::back), 1e-4f);
    // Toward the right is positive about up.
    EXPECT_NEAR(90.0f, Vec::SignedAngle(Vec::forward, Vec::right, Vec::up), 1e-4f);
    EXPECT_NEAR(-45.0f, Vec::SignedAngle(Vec::forward, Vector3(-1, 0, 1), Vec::up), 1e-4f);
    ExpectVec(Vector3(0, 0, 2), Vec::ClampMagnitude(Vector3(0, 0, 5), 2.0f));
    ExpectVec(Vector3(0, 0, 1), Vec::ClampMagnitude(Vector3(0, 0, 1), 2.0f));
    // The length of the second vector cancels out: (3 * 2) / (2 * 2) = 1.5, and 1.5 * 2 = 3. A
    // zero vector there has no direction and gives zero.
    ExpectVec(Vector3(3, 0, 0), Vec::Project(Vector3(3, 4, 0), Vector3(2, 0, 0)));
    ExpectVec(Vec::zero, Vec::Project(Vector3(3, 4, 0), Vec::zero));
    ExpectVec(Vector3(3, 0, 5), Vec::ProjectOnPlane(Vector3(3, 4, 5), Vec::up));
    ExpectVec(Vector3(0, 0, 1), Vec::MoveTowards(Vec::zero, Vector3(0, 0, 10), 1.0f));
    ExpectVec(Vector3(0, 0, 10), Vec::MoveTowards(Vector3(0, 0, 9.5f), Vector3(0, 0, 10), 1.0f));
    EXPECT_FLOAT_EQ(5.0f, Vec::Distance(Vector3(1, 1, 1), Vector3(4, 5, 1)));
}

TEST(Quat, EulerOrderIsZThenXThenY) {
    // Roll first takes right to up, then the pitch takes up to forward; the other order
    // would leave right on up.
    Quaternion q = Quat::Euler(90, 0, 90);
    // A product applies its right operand first, so the roll about forward stands on the right and
    // the pitch on the left.
    Quaternion expected = Quat::AngleAxis(90, Vec::right) * Quat::AngleAxis(90, Vec::forward);
    ExpectVec(expected * Vec::right, q * Vec::right);
    ExpectVec(Vector3(0, 0, 1), q * Vec::right);
    // Yaw 90 turns forward to the right.
    ExpectVec(Vec::right, Quat::Euler(0, 90, 0) * Vec::forward);
    // Pitch +90 about x tips forward down.
    ExpectVec(Vec::down, Quat::Euler(90, 0, 0) * Vec::forward);
}

TEST(Quat, EulerRoundTripTable) {
    // The pitches avoid 90 and 270, where y and z have no separate readings; 89 and 271 lie one
    // degree from those poles.
    const Vector3 cases[] = {
        {0, 0, 0}, {30, 45, 60}, {330, 315, 300}, {10, 200, 350}, {89, 10, 20}, {271, 5, 5},
    };
    for (const Vector3& e : cases) ExpectAngles(e, Quat::ToEuler(Quat::Euler(e)));
    // Negative input reads back in [0, 360).
    Vector3 back = Quat::ToEuler(Quat::Euler(-30, -45, -60));
    ExpectAngles(Vector3(330, 315, 300), back);
    // ExpectAngles would accept -30 in place of 330, so the range needs its own checks.
    EXPECT_GE(back.x, 0.0f);
    EXPECT_LT(back.y, 360.0f);
    // At the pole the rotation survives even though z folds into y.
    Quaternion pole = Quat::Euler(90, 20, 30);
    // Rotations are compared here, not angles: at pitch 90 just y - z matters, so (90, 20, 30) and
    // (90, 350, 0) are the same rotation.
    Quaternion again = Quat::Euler(Quat::ToEuler(pole));
    EXPECT_LT(Quat::Angle(pole, again), 0.05f);
}

TEST(Quat, LookRotationAndFriends) {
    EXPECT_EQ(Quat::Identity(), Quat::LookRotation(Vec::zero));
    ExpectVec(Vec::Normalized(Vector3(1, 0, 1)), Quat::LookRotation(Vector3(1, 0, 1)) * Vec::forward);
    ExpectAngles(Vector3(0, 45, 0), Quat::ToEuler(Quat::LookRotation(Vector3(1, 0, 1))));
    Quaternion look = Quat::LookRotation(Vector3(0, 0, 1), Vector3(1, 1, 0));
    ExpectVec(Vec::Normalized(Vector3(1, 1, 0)), look * Vec::up);
    // Forward parallel to up still looks that way.
    ExpectVec(Vec::up, Quat::LookRotation(Vec::up, Vec::up) * Vec::forward);

    Quaternion a = Quat::Euler(0, 10, 0), b = Quat::Euler(0, 70, 0);
    EXPECT_NEAR(60.0f, Quat::Angle(a, b), 1e-3f);
    // Being 10 degrees from a would also hold after a turn the wrong way; the 50 degrees left to b
    // settles the direction.
    EXPECT_NEAR(10.0f, Quat::Angle(a, Quat::RotateTowards(a, b, 10.0f)), 1e-3f);
    EXPECT_NEAR(50.0f, Quat::Angle(b, Quat::RotateTowards(a, b, 10.0f)), 1e-3f);
    EXPECT_EQ(b, Quat::RotateTowards(a, b, 90.0f));
    EXPECT_NEAR(0.0f, Quat::Angle(b, Quat::Slerp(a, b, 5.0f)), 1e-3f);
    EXPECT_NEAR(30.0f, Quat::Angle(a, Quat::Slerp(a, b, 0.5f)), 1e-3f);
    ExpectVec(Vec::right, Quat::FromToRotation(Vec::forward, Vector3(3, 0, 0)) * Vec::forward);
    // Opposite directions have a zero cross product, so the axis cannot come from it and another
    // perpendicular one must serve.
    ExpectVec(Vec::back, Quat::FromToRotation(Vec::forward, Vec::back) * Vec::forward);
    ExpectVec(Vec::forward, Quat::Inverse(Quat::Euler(0, 90, 0)) * Vec::right);
    EXPECT_EQ(Quat::Identity(), Quat::AngleAxis(40.0f, Vec::zero));
}

TEST(Vec, SlerpTurnsTheDirectionAndMovesTheLength) {
    const Vector3 a(2, 0, 0), b(0, 0, 4);
    EXPECT_EQ(a, Vec::Slerp(a, b, -1.0f));
    EXPECT_EQ(b, Vec::Slerp(a, b, 1.5f));
    Vector3 half = Vec::Slerp(a, b, 0.5f);
    // The length goes from 2 to 4 separately from the turn, so halfway is 3. A straight blend
    // would give (1, 0, 2), about 2.24 long and 63 degrees from a.
    EXPECT_NEAR(3.0f, Vec::Magnitude(half), 1e-4f);
    EXPECT_NEAR(45.0f, Vec::Angle(a, half), 1e-2f);
    // Opposite directions still turn (the way is free), and a zero vector goes straight.
    Vector3 turned = Vec::Slerp(Vec::forward, Vec::back, 0.5f);
    EXPECT_NEAR(90.0f, Vec::Angle(Vec::forward, turned), 1e-2f);
    EXPECT_NEAR(1.0f, Vec::Magnitude(turned), 1e-4f);
    ExpectVec(Vector3(0, 0, 1), Vec::Slerp(Vec::zero, Vector3(0, 0, 4), 0.25f));
}

TEST(Color, HexParsingAndLerp) {
    Color c;
    ASSERT_TRUE(Color::FromHex("#33FF33", c));
    // 0x33 is 51, and 51 / 255 = 0.2. Six digits carry no alpha, which then reads as 1.
    EXPECT_FLOAT_EQ(0.2f, c.r);
    EXPECT_FLOAT_EQ(1.0f, c.g);
    EXPECT_FLOAT_EQ(1.0f, c.a);
    ASSERT_TRUE(Color::FromHex("#ffc60080", c));
    EXPECT_FLOAT_EQ(198.0f / 255.0f, c.g);
    EXPECT_FLOAT_EQ(128.0f / 255.0f, c.a);
    // A failed parse must leave the output as it was, even for "#33GF33", whose first pair of
    // digits is valid.
    const Color before = c;
    for (const char* bad : {"33FF33", "#33FF3", "#33GF33", "#33FF33F", "", "#"}) {
        EXPECT_FALSE(Color::FromHex(bad, c)) << bad;
        EXPECT_EQ(before, c) << bad;
    }
    EXPECT_EQ(Color::white, Color::Lerp(Color::black, Color::white, 2.0f));
    EXPECT_EQ(Color(0.5f, 0.5f, 0.5f, 1.0f), Color::Lerp(Color::black, Color::white, 0.5f));
    EXPECT_EQ(Color(0.5f, 0, 0, 0.5f), Color::red * Color(0.5f, 1, 1, 0.5f));
}
