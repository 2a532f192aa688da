/*
 * Pins down how keyframe curves and colour gradients evaluate, using exact or near-exact expected
 * numbers. Curve cases go from holding at the ends, through cubic segments and tangent units, to
 * edits of the sorted key list; gradient cases compare blending with stepped keys. Each test
 * builds its own values and shares no state.
 */
#include "engine/core/AnimationCurve.h"
#include "engine/core/Gradient.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace engine;

TEST(AnimationCurve, EndsHoldAndDegenerateCurves) {
    EXPECT_EQ(0.0f, AnimationCurve().Evaluate(0.3f));
    AnimationCurve one({Keyframe{2.0f, 7.0f, 5.0f, 5.0f}});
    EXPECT_EQ(7.0f, one.Evaluate(-100.0f));
    EXPECT_EQ(7.0f, one.Evaluate(100.0f));

    // Following the slope of 10 past the ends would give -7 at time 0 and 75 at time 9.
    AnimationCurve c({Keyframe{1.0f, 3.0f, 10.0f, 10.0f}, Keyframe{2.0f, 5.0f, 10.0f, 10.0f}});
    EXPECT_EQ(3.0f, c.Evaluate(0.0f));  // no extrapolation along the tangents
    EXPECT_EQ(5.0f, c.Evaluate(9.0f));
    EXPECT_EQ(3.0f, c.Evaluate(std::nanf("")));
    EXPECT_EQ(2, c.length());
}

TEST(AnimationCurve, HermiteSegments) {
    AnimationCurve ease = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(0.5f, ease.Evaluate(0.5f));
    EXPECT_FLOAT_EQ(0.15625f, ease.Evaluate(0.25f));  // 3s^2 - 2s^3

    AnimationCurve line = AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 10.0f);
    for (float t : {0.1f, 0.5f, 1.3f, 1.9f}) EXPECT_NEAR(5.0f * t, line.Evaluate(t), 1e-4f) << t;

    // Tangents are slopes per unit of time: over a 4 s segment the curve must still
    // leave its first key at slope 2 and arrive at the second at slope -1.
    AnimationCurve sloped({Keyframe{0.0f, 0.0f, 0.0f, 2.0f}, Keyframe{4.0f, 0.0f, -1.0f, 0.0f}});
    // The difference quotient is close enough for 1e-2: its curvature error here is about 0.00075.
    // Leaving out the 4 s length would give slopes 0.5 and -0.25.
    const float h = 1e-3f;
    EXPECT_NEAR(2.0f, sloped.Evaluate(h) / h, 1e-2f);
    EXPECT_NEAR(-1.0f, (sloped.Evaluate(4.0f) - sloped.Evaluate(4.0f - h)) / h, 1e-2f);
    EXPECT_FLOAT_EQ(0.0f, sloped.Evaluate(4.0f));

    // An infinite tangent steps instead of producing NaN.
    const float inf = std::numeric_limits<float>::infinity();
    AnimationCurve step({Keyframe{0.0f, 1.0f, 0.0f, inf}, Keyframe{1.0f, 4.0f, inf, 0.0f}});
    EXPECT_EQ(1.0f, step.Evaluate(0.99f));
    EXPECT_EQ(4.0f, step.Evaluate(1.0f));
}

TEST(AnimationCurve, KeysStaySortedAndUnique) {
    AnimationCurve c({Keyframe{2.0f, 20.0f}, Keyframe{0.0f, 0.0f}});
    EXPECT_EQ(0.0f, c[0].time);
    EXPECT_EQ(1, c.AddKey(Keyframe{1.0f, 5.0f}));
    EXPECT_EQ(3, c.AddKey(Keyframe{3.0f, 30.0f}));
    // A second key at time 1 is refused with -1, and the stored value stays 5.
    EXPECT_EQ(-1, c.AddKey(Keyframe{1.0f, 99.0f}));
    ASSERT_EQ(4, c.length());
    for (int i = 1; i < c.length(); ++i) EXPECT_LT(c[i - 1].time, c[i].time);
    EXPECT_FLOAT_EQ(5.0f, c.Evaluate(1.0f));

    // A smooth key takes the slope through its neighbours: (0,0) .. (2,20) -> 10.
    AnimationCurve s({Keyframe{0.0f, 0.0f}, Keyframe{2.0f, 20.0f}});
    int index = s.AddKey(1.0f, 10.0f);
    ASSERT_EQ(1, index);
    EXPECT_FLOAT_EQ(10.0f, s[1].inTangent);
    EXPECT_FLOAT_EQ(10.0f, s[1].outTangent);
    // Index 7 is out of range and ignored; removing index 0 leaves (1,10) first, so time 0 holds
    // 10.
    s.RemoveKey(7);
    s.RemoveKey(0);
    EXPECT_EQ(2, s.length());
    EXPECT_EQ(10.0f, s.Evaluate(0.0f));
}

TEST(Gradient, BlendAndFixedModes) {
    // Keys arrive out of order and are sorted by time. A quarter of the way from red to blue
    // leaves 0.75 red.
    Gradient g({{Color::blue, 1.0f}, {Color::red, 0.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
    Color mid = g.Evaluate(0.25f);
    EXPECT_FLOAT_EQ(0.75f, mid.r);
    EXPECT_FLOAT_EQ(0.25f, mid.b);
    EXPECT_FLOAT_EQ(0.75f, mid.a);
    EXPECT_EQ(Color(0, 0, 1, 0), g.Evaluate(5.0f));
    EXPECT_EQ(Color(1, 0, 0, 1), g.Evaluate(-1.0f));

    // In fixed mode a key's value applies up to and including its own time, and the last one holds
    // beyond it.
    Gradient fixed({{Color::red, 0.5f}, {Color::green, 0.8f}}, {{0.2f, 0.3f}, {0.6f, 0.9f}}, GradientMode::Fixed);
    EXPECT_EQ(Color(1, 0, 0, 0.2f), fixed.Evaluate(0.1f));
    EXPECT_EQ(Color(1, 0, 0, 0.6f), fixed.Evaluate(0.5f));
    EXPECT_EQ(Color(0, 1, 0, 0.6f), fixed.Evaluate(0.51f));
    EXPECT_EQ(Color(0, 1, 0, 0.6f), fixed.Evaluate(1.0f));

    EXPECT_EQ(Color::white, Gradient().Evaluate(0.4f));
}
