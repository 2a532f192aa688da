#include "foundation/app/Helpers.h"

#include <gtest/gtest.h>
#include <set>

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
    TimeSpan dayPlus = TimeSpan::FromDays(1) + TimeSpan::FromHours(2) + TimeSpan::FromMinutes(3) + TimeSpan::FromSeconds(4);
    EXPECT_EQ(Helpers::FormatTimeSpanToHour(dayPlus), "26:03:04");
    EXPECT_EQ(Helpers::FormatTimeSpanToMinute(dayPlus), "02:03:04");
    EXPECT_EQ(Helpers::FormatTimeSpanToMinute(TimeSpan::FromHours(25)), "01:00:00");
    EXPECT_EQ(Helpers::FormatTimeSpanToHour(TimeSpan::FromHours(25)), "25:00:00");
    EXPECT_EQ(Helpers::FormatDistance(3.14159f), "03.14km");
    EXPECT_EQ(Helpers::FormatDistance(12.5f), "12.50km");
    EXPECT_EQ(Helpers::FormatDistance(0.125f), "00.13km");  // half away from zero
}

TEST(Helpers, PicksAndShufflesKeepEveryElement) {
    std::vector<int> three{1, 2, 3};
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
