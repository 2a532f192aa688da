#pragma once
// Calendar time with the familiar runtime's rules, as saves and the event window hold it:
// a DateTime counts 100-ns ticks since 0001-01-01 00:00 (proleptic Gregorian) and
// carries a kind (Unspecified, Utc, Local); comparisons look at the ticks only. A
// TimeSpan is a signed tick count. Local time goes through the C library's time zone
// (TZ), unless a test fixes the offset on Clock.
//
// Nothing here throws: a date that cannot exist is refused by TryCreate / TryParseExact
// (false), and the constructors and arithmetic that cannot return false log an error
// "[DateTime] ..." and clamp to MinValue/MaxValue. Values are plain; Clock is safe from
// any thread.
#include <compare>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class TimeSpan {
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}
    TimeSpan(int hours, int minutes, int seconds);
    TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

    // Fractions are kept to the tick (truncated); NaN gives Zero and values beyond the
    // range clamp, both with an error logged.
    static TimeSpan FromDays(double value);
    static TimeSpan FromHours(double value);
    static TimeSpan FromMinutes(double value);
    static TimeSpan FromSeconds(double value);
    static TimeSpan FromMilliseconds(double value);
    static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }

    static const TimeSpan Zero, MaxValue, MinValue;

    constexpr int64_t Ticks() const { return ticks_; }
    // Components truncate toward zero and share the sign of the span.
    constexpr int Days() const { return static_cast<int>(ticks_ / TicksPerDay); }
    constexpr int Hours() const { return static_cast<int>(ticks_ / TicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(ticks_ / TicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(ticks_ / TicksPerSecond % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(ticks_ / TicksPerMillisecond % 1000); }
    constexpr double TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
    constexpr double TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
    constexpr double TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
    constexpr double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
    constexpr double TotalMilliseconds() const { return static_cast<double>(ticks_) / TicksPerMillisecond; }

    TimeSpan Duration() const;  // absolute value
    // Sums and differences clamp at the range (error logged) instead of wrapping.
    TimeSpan operator+(TimeSpan o) const;
    TimeSpan operator-(TimeSpan o) const;
    TimeSpan operator-() const;
    TimeSpan& operator+=(TimeSpan o) { return *this = *this + o; }
    TimeSpan& operator-=(TimeSpan o) { return *this = *this - o; }
    constexpr auto operator<=>(const TimeSpan&) const = default;

    // "[-][d.]hh:mm:ss[.fffffff]"
    std::string ToString() const;

private:
    int64_t ticks_ = 0;
};

inline constexpr TimeSpan TimeSpan::Zero{0};
inline constexpr TimeSpan TimeSpan::MaxValue{INT64_MAX};
inline constexpr TimeSpan TimeSpan::MinValue{INT64_MIN};

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };
enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
public:
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    // 1970-01-01 00:00 in ticks.
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;  // MinValue, Unspecified
    // Ticks outside 0..MaxTicks clamp (error logged).
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    // A date that does not exist gives MinValue of the kind, with an error logged; use
    // TryCreate where the parts come from outside.
    DateTime(int year, int month, int day);
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static bool TryCreate(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind,
                          DateTime& out);
    static bool TryCreate(int year, int month, int day, int hour, int minute, int second, int millisecond,
                          DateTimeKind kind, DateTime& out);
    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);  // 0 for a month or year out of range
    static DateTime SpecifyKind(DateTime value, DateTimeKind kind) { return DateTime(value.ticks_, kind); }

    // The 64 bits the object-stream format stores: ticks, kind in the top two bits.
    uint64_t ToRawData() const;
    // False for bits whose ticks are out of range or whose kind is not one of the three.
    static bool TryFromRawData(uint64_t raw, DateTime& out);

    static const DateTime MinValue, MaxValue;

    // Through Clock (overridable in tests).
    static DateTime Now();     // Local
    static DateTime UtcNow();  // Utc
    static DateTime Today();   // Local, midnight

    int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24); }
    int Minute() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60); }
    int Second() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000); }
    DayOfWeek GetDayOfWeek() const;
    int DayOfYear() const;
    DateTime Date() const;  // midnight, same kind
    TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }
    // Ticks since 1970-01-01 00:00 of this value's own clock (no zone conversion).
    int64_t TicksSinceUnixEpoch() const { return ticks_ - UnixEpochTicks; }

    // The Add* of a fraction round to the millisecond, as the familiar runtime does.
    // Results outside the calendar clamp (error logged).
    DateTime Add(TimeSpan span) const;
    DateTime AddTicks(int64_t ticks) const;
    DateTime AddMilliseconds(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddDays(double value) const;
    DateTime AddMonths(int months) const;  // day clamped to the new month's length
    DateTime AddYears(int years) const;

    // Utc stays; Local and Unspecified are read as local time.
    DateTime ToUniversalTime() const;
    // Local stays; Utc and Unspecified are read as UTC.
    DateTime ToLocalTime() const;

    TimeSpan operator-(const DateTime& o) const { return TimeSpan(ticks_ - o.ticks_); }
    DateTime operator-(TimeSpan s) const { return Add(-s); }
    DateTime operator+(TimeSpan s) const { return Add(s); }
    bool operator==(const DateTime& o) const { return ticks_ == o.ticks_; }
    std::strong_ordering operator<=>(const DateTime& o) const { return ticks_ <=> o.ticks_; }

    // Patterns of yyyy yy MM M dd d HH H hh h mm m ss s f..fffffff tt K, any other
    // character copied; "o" is the round-trip form "yyyy-MM-ddTHH:mm:ss.fffffffK".
    // Without a pattern: "MM/dd/yyyy HH:mm:ss".
    std::string ToString(std::string_view pattern = {}) const;

    // Exact match of the whole text against a pattern of the tokens above (except yy
    // and K), culture-neutral AM/PM in either case, no spaces added or dropped. The
    // result is Unspecified. False, and `out` untouched, for any mismatch or a date that
    // cannot exist.
    static bool TryParseExact(std::string_view text, std::string_view pattern, DateTime& out);
    // Tries each pattern in turn.
    static bool TryParseExact(std::string_view text, std::initializer_list<std::string_view> patterns,
                              DateTime& out);
    // Empty when the text does not match (a warning is logged).
    static std::optional<DateTime> ParseExact(std::string_view text, std::string_view pattern);

private:
    struct Unchecked {};
    constexpr DateTime(Unchecked, int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {}

    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

inline constexpr DateTime DateTime::MinValue{DateTime::Unchecked{}, 0, DateTimeKind::Unspecified};
inline constexpr DateTime DateTime::MaxValue{DateTime::Unchecked{}, DateTime::MaxTicks, DateTimeKind::Unspecified};

// The time sources every part of the game reads. Tests fix them through the overrides;
// ResetOverrides returns to the system clocks.
class Clock {
public:
    static DateTime UtcNow();
    static DateTime Now();
    // Seconds on a clock that a changed wall clock cannot move (steady, from an
    // arbitrary start). For ad intervals and time-outs.
    static double MonotonicSeconds();

    // Offset of local time from UTC at the given UTC instant (C library, or the override).
    static TimeSpan LocalOffsetAt(DateTime utc);
    // UTC instant of a local wall-clock reading; a reading skipped by a DST change
    // resolves as the C library does.
    static DateTime LocalToUtc(DateTime local);

    static void SetUtcNowOverride(std::optional<DateTime> utc);
    // A fixed offset with no daylight saving, for tests that must not depend on TZ.
    static void SetLocalOffsetOverride(std::optional<TimeSpan> offset);
    static void SetMonotonicOverride(std::optional<double> seconds);
    static void ResetOverrides();
};

} // namespace engine
