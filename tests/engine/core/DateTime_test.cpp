/*
 * Exercises date, time-span and clock behaviour: calendar arithmetic, strict parsing and
 * formatting, the packed raw form, and conversion between UTC and local time. Expected dates are
 * mostly built with the same constructor, so the first test anchors it to known tick counts and
 * weekdays. Failure cases check both the returned fallback and the logged message. Clock overrides
 * and the TZ variable are process-wide, so a fixture and a scope guard undo them before later
 * tests run.
 */
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

using namespace engine;

namespace {

// The overrides are static and outlive a test body. Resetting them in TearDown also covers a body
// that returns early from a failed ASSERT, so no later test reads a frozen clock.
class ClockTest : public ::testing::Test {
protected:
    void TearDown() override { Clock::ResetOverrides(); }
};

// Runs the body with TZ set, restoring the process's zone afterwards.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* tz) {
        // The text is copied because the pointer from getenv may stop being valid once setenv
        // changes the variable.
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", tz, 1);
        // The C library keeps its own parsed zone, so a changed TZ is applied explicitly here and
        // again on restore.
        tzset();
    }
    ~ScopedTimeZone() {
        if (old_) setenv("TZ", old_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    // Empty when TZ was not set at all, which the destructor restores with unsetenv; that differs
    // from TZ being set to an empty string.
    std::optional<std::string> old_;
};

} // namespace

TEST(DateTime, TicksAndCalendarParts) {
    EXPECT_EQ(DateTime::UnixEpochTicks, DateTime(1970, 1, 1).Ticks());
    EXPECT_EQ(0, DateTime(1, 1, 1).Ticks());
    // One millisecond is 10000 ticks, so the last representable millisecond begins 9999 ticks
    // before MaxTicks.
    EXPECT_EQ(DateTime::MaxTicks, DateTime(9999, 12, 31, 23, 59, 59, 999).Ticks() + 9999);
    // 2024-02-29 is the 60th day of a leap year and a Thursday.
    DateTime d(2024, 2, 29, 13, 45, 30, 250, DateTimeKind::Utc);
    EXPECT_EQ(2024, d.Year());
    EXPECT_EQ(2, d.Month());
    EXPECT_EQ(29, d.Day());
    EXPECT_EQ(13, d.Hour());
    EXPECT_EQ(45, d.Minute());
    EXPECT_EQ(30, d.Second());
    EXPECT_EQ(250, d.Millisecond());
    EXPECT_EQ(60, d.DayOfYear());
    EXPECT_EQ(DayOfWeek::Thursday, d.GetDayOfWeek());
    EXPECT_EQ(DateTimeKind::Utc, d.Kind());
    EXPECT_EQ(DateTime(2024, 2, 29), d.Date());
    // Equality ignores the kind, so the line above cannot show that Date() kept it; this needs its
    // own check.
    EXPECT_EQ(DateTimeKind::Utc, d.Date().Kind());
    EXPECT_EQ(366, DateTime(2000, 12, 31).DayOfYear());  // 400-year leap
    EXPECT_EQ(365, DateTime(2100, 12, 31).DayOfYear());  // century, not leap
    EXPECT_EQ(DayOfWeek::Monday, DateTime::MinValue.GetDayOfWeek());
    EXPECT_EQ(12, DateTime::MaxValue.Month());
    EXPECT_EQ(31, DateTime::MaxValue.Day());
}

TEST(DateTime, InvalidDatesAreRefused) {
    struct Bad { int y, mo, d, h, mi, s; };
    const Bad cases[] = {
        {2023, 2, 29, 0, 0, 0}, {2024, 13, 1, 0, 0, 0}, {2024, 0, 1, 0, 0, 0}, {2024, 4, 31, 0, 0, 0},
        {0, 1, 1, 0, 0, 0},     {10000, 1, 1, 0, 0, 0}, {2024, 1, 1, 24, 0, 0}, {2024, 1, 1, 0, 60, 0},
        {2024, 1, 1, 0, 0, -1}, {2100, 2, 29, 0, 0, 0},
    };
    for (const Bad& b : cases) {
        // A recognisable starting value shows that a refused date leaves the output argument
        // untouched.
        DateTime out(2000, 1, 1);
        EXPECT_FALSE(DateTime::TryCreate(b.y, b.mo, b.d, b.h, b.mi, b.s, DateTimeKind::Utc, out)) << b.y << "-" << b.mo;
        EXPECT_EQ(DateTime(2000, 1, 1), out);
    }
    // The constructor cannot return failure, so unlike TryCreate it logs and falls back to
    // MinValue, even though a kind was given.
    LogCapture capture;
    DateTime bad(2023, 2, 29, 0, 0, 0, DateTimeKind::Local);
    EXPECT_EQ(DateTime::MinValue, bad);
    EXPECT_TRUE(capture.Contains("[DateTime]"));
}

TEST(DateTime, ArithmeticAndComparison) {
    DateTime a(2024, 12, 31, 23, 0, 0, DateTimeKind::Utc);
    DateTime b = a.AddHours(2);
    EXPECT_EQ(DateTime(2025, 1, 1, 1, 0, 0), b);
    EXPECT_EQ(DateTimeKind::Utc, b.Kind());
    EXPECT_EQ(TimeSpan::FromHours(2), b - a);
    EXPECT_LT(a, b);
    // Kind takes no part in comparisons.
    EXPECT_EQ(DateTime::SpecifyKind(a, DateTimeKind::Local), a);
    EXPECT_EQ(DateTime(2025, 1, 1, 0, 0, 0), a.AddMinutes(60));
    EXPECT_EQ(DateTime(2024, 12, 30, 23, 0, 0), a.AddDays(-1));
    EXPECT_EQ(a.Ticks() + 15, a.AddTicks(15).Ticks());
    // Fractions round to the millisecond.
    EXPECT_EQ(a.Ticks() + 2 * TimeSpan::TicksPerMillisecond, a.AddMilliseconds(1.5).Ticks());
    // 1.5 s is a whole 1500 ms, so rounding to the millisecond loses nothing here, while 1.5 ms
    // above becomes 2 ms.
    EXPECT_EQ(a.Ticks() + 1500 * TimeSpan::TicksPerMillisecond, a.AddSeconds(1.5).Ticks());
    // When the target month is too short the day is clamped to its last one: 31 January becomes 29
    // February in 2024, and 29 February becomes 28 February in 2023.
    EXPECT_EQ(DateTime(2024, 2, 29), DateTime(2024, 1, 31).AddMonths(1));
    EXPECT_EQ(DateTime(2023, 2, 28), DateTime(2024, 2, 29).AddYears(-1));
    EXPECT_EQ(a - TimeSpan::FromDays(1), a.AddDays(-1));

    // Results beyond either end saturate there, and a NaN amount leaves the date as it was. Each
    // of the four calls logs once, which the final count checks.
    LogCapture capture;
    EXPECT_EQ(DateTime::MaxValue, DateTime::MaxValue.AddDays(1));
    EXPECT_EQ(DateTime::MinValue, DateTime::MinValue.AddTicks(-1));
    EXPECT_EQ(DateTime::MinValue, DateTime(5, 1, 1).AddYears(-10));
    EXPECT_EQ(a, a.AddDays(std::nan("")));
    EXPECT_EQ(4u, capture.Count("[DateTime]"));
}

TEST(TimeSpan, ComponentsTotalsAndArithmetic) {
    TimeSpan s(1, 2, 3, 4, 500);
    EXPECT_EQ(1, s.Days());
    EXPECT_EQ(2, s.Hours());
    EXPECT_EQ(3, s.Minutes());
    EXPECT_EQ(4, s.Seconds());
    EXPECT_EQ(500, s.Milliseconds());
    // One day and 2 hours make 26 hours; the 4 s and 500 ms join as 4.5 s.
    EXPECT_DOUBLE_EQ(26.0 + 3.0 / 60 + 4.5 / 3600, s.TotalHours());
    // Negation gives each component the minus sign, rather than borrowing from a larger unit, so
    // -1 day goes with -2 hours.
    TimeSpan n = -s;
    EXPECT_EQ(-1, n.Days());
    EXPECT_EQ(-2, n.Hours());
    EXPECT_EQ(-500, n.Milliseconds());
    EXPECT_EQ(s, n.Duration());
    EXPECT_EQ(TimeSpan::FromMinutes(90), TimeSpan::FromHours(1.5));
    EXPECT_EQ(TimeSpan(25, 0, 0), TimeSpan::FromDays(1) + TimeSpan::FromHours(1));
    // Hours() is the remainder after whole days: 25 hours is 1 day and 1 hour.
    EXPECT_EQ(1, TimeSpan(25, 0, 0).Hours());
    EXPECT_EQ(15000000, TimeSpan::FromSeconds(1.5).Ticks());
    // Spans keep single ticks, 0.0001 ms being one, whereas DateTime::AddMilliseconds rounds to
    // whole milliseconds.
    EXPECT_EQ(1, TimeSpan::FromMilliseconds(0.0001).Ticks());
    EXPECT_LT(TimeSpan::Zero, TimeSpan::FromTicks(1));
    // The day part and the seven-digit fraction are written only when they are not zero, as the
    // next line shows.
    EXPECT_EQ("1.02:03:04.5000000", s.ToString());
    EXPECT_EQ("-00:00:01", TimeSpan::FromSeconds(-1).ToString());

    LogCapture capture;
    EXPECT_EQ(TimeSpan::MaxValue, TimeSpan::MaxValue + TimeSpan::FromTicks(1));
    // The negated minimum does not fit, so it saturates to the maximum and is logged like the
    // other three cases.
    EXPECT_EQ(TimeSpan::MaxValue, -TimeSpan::MinValue);
    EXPECT_EQ(TimeSpan::Zero, TimeSpan::FromSeconds(std::nan("")));
    EXPECT_EQ(TimeSpan::MinValue, TimeSpan::FromDays(-1e300));
    EXPECT_EQ(4u, capture.Count("[DateTime]"));
}

TEST(DateTime, ParseExactEventWindowPatterns) {
    // The array behind a named initializer_list lives as long as the list itself, so the patterns
    // stay valid for both loops below. They differ only in their separator.
    const std::initializer_list<std::string_view> patterns = {"MM/dd/yyyy h:mm tt", "MM-dd-yyyy h:mm tt",
                                                              "MM.dd.yyyy h:mm tt"};
    struct Good { const char* text; DateTime expected; };
    // On the 12-hour clock 12 AM is hour 0 and 12 PM stays 12; other PM hours gain 12, so 11:59 pm
    // is 23:59. The marker's letter case does not matter.
    const Good good[] = {
        {"01/15/2025 9:05 AM", DateTime(2025, 1, 15, 9, 5, 0)},
        {"01-15-2025 12:00 AM", DateTime(2025, 1, 15, 0, 0, 0)},
        {"01.15.2025 12:30 PM", DateTime(2025, 1, 15, 12, 30, 0)},
        {"12/31/2024 11:59 pm", DateTime(2024, 12, 31, 23, 59, 0)},
        {"02/29/2024 10:00 PM", DateTime(2024, 2, 29, 22, 0, 0)},
    };
    for (const Good& g : good) {
        DateTime out;
        ASSERT_TRUE(DateTime::TryParseExact(g.text, patterns, out)) << g.text;
        EXPECT_EQ(g.expected, out) << g.text;
        EXPECT_EQ(DateTimeKind::Unspecified, out.Kind());
    }
    // MM, dd and mm demand two digits, while h takes one or two and must lie in 1 to 12. Outer
    // spaces are not trimmed, and mixed separators match none of the patterns.
    const char* bad[] = {
        "13/01/2025 9:05 AM",  "1/15/2025 9:05 AM",   "01/15/25 9:05 AM",  "01/15/2025 13:05 PM",
        "01/15/2025 0:05 AM",  "01/15/2025 9:5 AM",   "01/15/2025 9:05",   "01/15/2025 9:05 AM ",
        " 01/15/2025 9:05 AM", "02/29/2023 9:05 AM",  "01/15/2025 9:05 XM", "01/15-2025 9:05 AM",
        "01/15/2025 009:05 AM", "",
    };
    for (const char* text : bad) {
        DateTime out(2000, 1, 1);
        EXPECT_FALSE(DateTime::TryParseExact(text, patterns, out)) << text;
        EXPECT_EQ(DateTime(2000, 1, 1), out) << text;
    }
    LogCapture capture;
    // ParseExact reports failure by an empty optional and also logs it.
    EXPECT_FALSE(DateTime::ParseExact("nope", "MM/dd/yyyy h:mm tt").has_value());
    EXPECT_TRUE(capture.Contains("[DateTime]"));
    EXPECT_EQ(DateTime(2025, 3, 4, 5, 6, 7), DateTime::ParseExact("2025-03-04 05:06:07", "yyyy-MM-dd HH:mm:ss"));
}

TEST(DateTime, ToStringPatterns) {
    DateTime d(2025, 3, 4, 17, 6, 7, 89, DateTimeKind::Utc);
    EXPECT_EQ("03/04/2025 17:06:07", d.ToString());
    EXPECT_EQ("03/04/2025 5:06 PM", d.ToString("MM/dd/yyyy h:mm tt"));
    // The round-trip form writes ticks in seven digits, so 89 ms appears as 0890000; the Z comes
    // from the UTC kind.
    EXPECT_EQ("2025-03-04T17:06:07.0890000Z", d.ToString("o"));
    // Single letters drop the leading zero, and h shows midnight as 12.
    EXPECT_EQ("4.3.25 12", DateTime(2025, 3, 4, 0, 0, 0).ToString("d.M.yy h"));
    // What ToString writes, ParseExact reads back.
    DateTime back;
    ASSERT_TRUE(DateTime::TryParseExact(d.ToString("MM/dd/yyyy h:mm:ss.fff tt"), "MM/dd/yyyy h:mm:ss.fff tt", back));
    EXPECT_EQ(d, back);
}

TEST(DateTime, RawDataKeepsTicksAndKind) {
    DateTime local(2024, 6, 1, 8, 0, 0, DateTimeKind::Local);
    uint64_t raw = local.ToRawData();
    // The top two bits hold the kind, 2 for Local, and the low 62 bits hold the ticks.
    EXPECT_EQ(2u, raw >> 62);
    DateTime back;
    ASSERT_TRUE(DateTime::TryFromRawData(raw, back));
    EXPECT_EQ(local.Ticks(), back.Ticks());
    EXPECT_EQ(DateTimeKind::Local, back.Kind());
    ASSERT_TRUE(DateTime::TryFromRawData((3ull << 62) | 1234, back));  // ambiguous local hour
    EXPECT_EQ(back.Kind(), DateTimeKind::Local);
    EXPECT_EQ(back.Ticks(), 1234);
    // The kind bits are zero here, so it is the tick range alone that gets this value refused.
    EXPECT_FALSE(DateTime::TryFromRawData(static_cast<uint64_t>(DateTime::MaxTicks) + 1, back));
}

TEST_F(ClockTest, OverridesFixNowTodayAndMonotonic) {
    Clock::SetUtcNowOverride(DateTime(2025, 1, 1, 22, 30, 0, DateTimeKind::Utc));
    Clock::SetLocalOffsetOverride(TimeSpan::FromHours(3));
    EXPECT_EQ(DateTime(2025, 1, 1, 22, 30, 0), DateTime::UtcNow());
    EXPECT_EQ(DateTimeKind::Utc, DateTime::UtcNow().Kind());
    // 22:30 UTC plus three hours is 01:30 on the next day, so Today() must come from local time
    // and not from the UTC date.
    EXPECT_EQ(DateTime(2025, 1, 2, 1, 30, 0), DateTime::Now());
    EXPECT_EQ(DateTimeKind::Local, DateTime::Now().Kind());
    EXPECT_EQ(DateTime(2025, 1, 2), DateTime::Today());
    EXPECT_EQ("2025-01-02T01:30:00.0000000+03:00", DateTime::Now().ToString("o"));
    EXPECT_EQ(DateTime::UtcNow(), DateTime::Now().ToUniversalTime());
    // Unspecified reads as local going to UTC and as UTC going to local.
    DateTime plain(2025, 6, 1, 12, 0, 0);
    EXPECT_EQ(DateTime(2025, 6, 1, 9, 0, 0), plain.ToUniversalTime());
    EXPECT_EQ(DateTime(2025, 6, 1, 15, 0, 0), plain.ToLocalTime());

    Clock::SetMonotonicOverride(100.0);
    EXPECT_EQ(100.0, Clock::MonotonicSeconds());
    Clock::ResetOverrides();
    double a = Clock::MonotonicSeconds();
    // Two reads may fall on the same clock value, so equality is allowed; only going backwards is
    // an error.
    EXPECT_GE(Clock::MonotonicSeconds(), a);
    DateTime now = DateTime::UtcNow();
    EXPECT_GT(now.Year(), 2020);
    // The clock is read twice, so the difference is small but not zero; five seconds leaves room
    // for a slow machine.
    EXPECT_LT((now - DateTime::Now().ToUniversalTime()).Duration(), TimeSpan::FromSeconds(5));
}

TEST_F(ClockTest, LocalTimeFollowsTheCLibraryZone) {
    // Central European rules: +1 in winter, +2 in summer, switching on the last Sundays
    // of March and October.
    ScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    DateTime winter(2025, 1, 15, 12, 0, 0, DateTimeKind::Utc);
    DateTime summer(2025, 7, 15, 12, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(DateTime(2025, 1, 15, 13, 0, 0), winter.ToLocalTime());
    EXPECT_EQ(DateTime(2025, 7, 15, 14, 0, 0), summer.ToLocalTime());
    EXPECT_EQ(DateTimeKind::Local, summer.ToLocalTime().Kind());
    EXPECT_EQ(summer, summer.ToLocalTime().ToUniversalTime());
    EXPECT_EQ(DateTimeKind::Utc, summer.ToLocalTime().ToUniversalTime().Kind());
    // Sub-second ticks survive the trip.
    DateTime fine = winter.AddTicks(1234567);
    // C library time conversion works in whole seconds, so the remaining 0.1234567 s has to be
    // carried across separately.
    EXPECT_EQ(fine, fine.ToLocalTime().ToUniversalTime());
    EXPECT_EQ(TimeSpan::FromHours(2), Clock::LocalOffsetAt(summer));
    // The same instant again in another zone, and back: the offset is never an old one.
    {
        // POSIX zone strings count offsets west of Greenwich, so "XST-5" means five hours ahead of
        // UTC.
        ScopedTimeZone east("XST-5");
        EXPECT_EQ(TimeSpan::FromHours(5), Clock::LocalOffsetAt(summer));
        // Asking twice matters: the second call would expose a wrong value remembered from the
        // first.
        EXPECT_EQ(TimeSpan::FromHours(5), Clock::LocalOffsetAt(summer));
    }
    EXPECT_EQ(TimeSpan::FromHours(2), Clock::LocalOffsetAt(summer));
    // The second the clocks go back: 00:59:59 UTC is still summer time, 01:00:00 is not.
    DateTime turn(2025, 10, 26, 1, 0, 0, DateTimeKind::Utc);
    // One tick before the change still belongs to the second 00:59:59. Rounding to the nearest
    // second would reach 01:00:00 and answer one hour.
    EXPECT_EQ(TimeSpan::FromHours(2), Clock::LocalOffsetAt(turn.AddTicks(-1)));
    EXPECT_EQ(TimeSpan::FromHours(1), Clock::LocalOffsetAt(turn));
    EXPECT_EQ(TimeSpan::FromHours(2), Clock::LocalOffsetAt(turn.AddTicks(-TimeSpan::TicksPerSecond)));
}
