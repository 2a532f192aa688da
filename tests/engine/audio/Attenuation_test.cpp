/*
 * Checks the two pure functions behind positional sound, one giving volume from distance and the
 * other pitch from relative motion. Each is called with hand-worked inputs, including the limits
 * where the plain formula must be held.
 */
#include "engine/audio/Attenuation.h"

#include <gtest/gtest.h>

#include <limits>

using namespace engine;

TEST(DistanceGain, FollowsEachRolloffBetweenMinAndMaxDistance) {
    // The custom curve falls from 0.5 to 0 over distance divided by maximum, so 25 of 50 reads it
    // halfway, at 0.25.
    AnimationCurve halfThenSilent = AnimationCurve::Linear(0, 0.5f, 1, 0);
    const float inf = std::numeric_limits<float>::infinity();
    // Logarithmic gain is minimum over distance, 1 / 4 = 0.25, with distance held at the maximum:
    // even infinity gives 2 / 50 = 0.04, not silence. Linear gain is the share of the range left,
    // (51 - 26) / (51 - 1) = 0.5.
    struct Case {
        AudioRolloffMode mode;
        float distance, minD, maxD, gain;
    } cases[] = {
        {AudioRolloffMode::Logarithmic, 0.5f, 1, 50, 1.0f},    // inside the minimum
        {AudioRolloffMode::Logarithmic, 4, 1, 50, 0.25f},
        {AudioRolloffMode::Logarithmic, 200, 1, 50, 0.02f},    // held from the maximum on
        {AudioRolloffMode::Logarithmic, inf, 2, 50, 0.04f},
        {AudioRolloffMode::Linear, 1, 1, 51, 1.0f},
        {AudioRolloffMode::Linear, 26, 1, 51, 0.5f},
        {AudioRolloffMode::Linear, 60, 1, 51, 0.0f},
        {AudioRolloffMode::Custom, 25, 1, 50, 0.25f},          // curve at 25 / 50
        {AudioRolloffMode::Custom, 80, 1, 50, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(DistanceGain(c.mode, c.distance, c.minD, c.maxD, halfThenSilent), c.gain, 1e-5)
            << AudioRolloffModeName(c.mode) << " at " << c.distance;
}

TEST(DopplerFactor, RisesApproachingFallsRecedingAndIsOffAtLevelZero) {
    // The speed is a tenth of a sound speed of 343.3, so a moving source divides the pitch by 0.9
    // or 1.1, while a moving listener multiplies it by 1.1.
    const Vector3 ear(0, 0, 0), ahead(0, 0, 100), still(0, 0, 0), towards(0, 0, -34.33f), away(0, 0, 34.33f);
    EXPECT_NEAR(DopplerFactor(ahead, towards, ear, still, 1), 1 / 0.9f, 1e-4);
    EXPECT_NEAR(DopplerFactor(ahead, away, ear, still, 1), 1 / 1.1f, 1e-4);
    EXPECT_NEAR(DopplerFactor(ahead, still, ear, away, 1), 1.1f, 1e-4) << "the listener driving at the source";
    EXPECT_FLOAT_EQ(DopplerFactor(ahead, towards, ear, still, 0), 1.0f);
    EXPECT_FLOAT_EQ(DopplerFactor(ahead, Vector3(0, 0, -1e6f), ear, still, 1), 2.0f) << "bounded";
    EXPECT_FLOAT_EQ(DopplerFactor(ear, towards, ear, still, 1), 1.0f) << "no direction at zero distance";
}
