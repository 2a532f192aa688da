/*
 * Checks the text helpers for race times, time spans and distances, and the random pick and
 * shuffle helpers. Fixed examples pin the format of each text, then a long walk through values
 * compares the remembered distance and clock texts with answers worked out independently. The
 * random helpers are judged by what must hold for any order.
 */
#include "foundation/app/Helpers.h"

#include "engine/core/NumberFormat.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <set>

// Digits are cut, not rounded: 83.456 seconds is 8345 hundredths, so 01:23.45. There is no hour
// field, so 3700 seconds shows 61 minutes.
TEST(Helpers, RaceTimesTruncateToHundredths) {
    struct Case {
        float seconds;
        const char* full;
        const char* ui;
    } cases[] = {
        {0, "00:00.00", "00:00"},       {59.999f, "00:59.99", "00:59"}, {83.456f, "01:23.45", "01:23"},
        {3700, "61:40.00", "61:40"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(Helpers::FormatSeconds(c.seconds), c.full) << c.seconds;
        EXPECT_EQ(Helpers::FormatSecondsUI(c.seconds), c.ui) << c.seconds;
    }
}

TEST(Helpers, SpansAndDistances) {
    using engine::TimeSpan;
    // One day, two hours, three minutes and four seconds: the first format folds the day into the
    // hours (24 + 2 = 26), the second drops it and shows 02.
    TimeSpan dayPlus = TimeSpan::FromDays(1) + TimeSpan::FromHours(2) + TimeSpan::FromMinutes(3) + TimeSpan::FromSeconds(4);
    EXPECT_EQ(Helpers::FormatTimeSpanToHour(dayPlus), "26:03:04");
    EXPECT_EQ(Helpers::FormatTimeSpanToMinute(dayPlus), "02:03:04");
    EXPECT_EQ(Helpers::FormatTimeSpanToMinute(TimeSpan::FromHours(25)), "01:00:00");
    EXPECT_EQ(Helpers::FormatTimeSpanToHour(TimeSpan::FromHours(25)), "25:00:00");
    EXPECT_EQ(Helpers::FormatDistance(3.14159f), "03.14km");
    EXPECT_EQ(Helpers::FormatDistance(12.5f), "12.50km");
    EXPECT_EQ(Helpers::FormatDistance(0.125f), "00.13km");  // half away from zero
}

// The race asks for both texts every frame and they keep their last answer: a walk up and
// down through values on and around every rounding edge must always read as the general
// formatter and the clock's own rule print them.
TEST(Helpers, KeptDistanceAndClockTextsFollowEveryValue) {
    std::vector<float> walk;
    for (int h = 0; h < 400; ++h) {
        // Each edge is half a hundredth, such as 0.125 for h = 12, where the printed digit
        // changes; its nearest float neighbours fall on either side.
        float edge = (static_cast<float>(h) + 0.5f) / 100.0f;
        for (float v : {edge, std::nextafter(edge, 0.0f), std::nextafter(edge, 1e9f), edge + 0.004f, edge - 0.004f})
            walk.push_back(v);
    }
    for (float v = 0.0f; v < 4.0f; v += 0.0007f) walk.push_back(v);
    for (float v : {3.9999f, 12.345f, 12.345f, 0.0f, 99.995f, 99.99499f, 100.005f, 1234.565f, 162.162f, 163.0f, -0.5f})
        walk.push_back(v);
    // The same values in reverse reach each edge from above too, so a kept text that is renewed
    // only while values rise would be caught.
    std::vector<float> back(walk.rbegin(), walk.rend());
    walk.insert(walk.end(), back.begin(), back.end());
    for (float v : walk) {
        ASSERT_EQ(Helpers::FormatDistance(v), engine::Format("{0:00.00}km", v)) << v;
        float seconds = v * 37.0f;
        // The product is taken in double before it is cut. For v = 12.345 the time is about
        // 456.765 seconds, so t is 45676 and the text 07:36.76.
        long long t = static_cast<long long>(static_cast<double>(seconds) * 100.0);
        char want[32];
        std::snprintf(want, sizeof want, "%02lld:%02lld.%02lld", t / 6000, t % 6000 / 100, t % 100);
        ASSERT_EQ(Helpers::FormatSeconds(seconds), want) << seconds;
    }
}

TEST(Helpers, PicksAndShufflesKeepEveryElement) {
    std::vector<int> three{1, 2, 3};
    // Asking for five out of three gives the three elements once each, without repeats to fill up.
    // The multiset ignores their order.
    auto five = Helpers::PickRandom(three, 5);
    EXPECT_EQ(std::multiset<int>(five.begin(), five.end()), std::multiset<int>({1, 2, 3}));
    EXPECT_EQ(Helpers::PickRandom(three, 2).size(), 2u);
    EXPECT_FALSE(Helpers::PickRandom(std::vector<int>{}).has_value());
    auto one = Helpers::PickRandom(three);
    ASSERT_TRUE(one.has_value());
    EXPECT_TRUE(*one >= 1 && *one <= 3);
    // Over many shuffles every element reaches the front: the order really varies.
    std::set<int> fronts;
    for (int i = 0; i < 200; ++i) fronts.insert(Helpers::Shuffle(three).front());
    EXPECT_EQ(fronts.size(), 3u);
}
