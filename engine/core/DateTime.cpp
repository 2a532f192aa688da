/*
 * Turns calendar dates into a single count of 100-ns ticks and back, does arithmetic on that
 * count, reads and writes it as text, and supplies the current time. Dates enter through
 * DateToTicks and leave through SplitDate, so the calendar rules sit in those two helpers and the
 * month tables they share. Range checks happen at the edges: sums are made in 128 bits and
 * clamped, after which the private Unchecked constructor stores ticks already known to be good.
 * Conversions between UTC and local time go through Clock, whose sources can each be replaced by
 * an override held in one mutex-guarded object.
 */
#include "engine/core/DateTime.h"

#include "engine/core/Log.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>

namespace engine {

namespace {

// Entry m is the number of days before month m + 1, so days[m] - days[m - 1] is the length of
// month m. The thirteenth entry lets December use the same subtraction.
constexpr int kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
constexpr int64_t kDaysPer400Years = 146097;
// 25 four-year groups less one day (25 * 1461 - 1), because the last year of a century is a leap
// year only once in 400 years.
constexpr int64_t kDaysPer100Years = 36524;
constexpr int64_t kDaysPer4Years = 1461;
// Largest |milliseconds| an Add may carry: the whole calendar.
constexpr double kMaxMillis = 315537897600000.0;

// Takes a 128-bit count so that callers can widen before they add or subtract. A sum made in 64
// bits could wrap before this check saw it.
int64_t ClampTicks(__int128 ticks, const char* what) {
    if (ticks < 0 || ticks > DateTime::MaxTicks) {
        Log::Error(std::string("[DateTime] ") + what + " is outside 0001-01-01 .. 9999-12-31; clamped");
        return ticks < 0 ? 0 : DateTime::MaxTicks;
    }
    return static_cast<int64_t>(ticks);
}

// Days from 0001-01-01 to 1 January of the year, with one leap day for each earlier year that had
// one. For 1970, y is 1969: 718685 + 492 - 19 + 4 = 719162 days.
int64_t DaysBeforeYear(int year) {
    int64_t y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400;
}

struct DateParts {
    int year, month, day, dayOfYear;
};

// Peels off 400-, 100-, 4- and 1-year blocks in turn, leaving n as the zero-based day of the year.
// Expects ticks within 0..MaxTicks. For 2000-12-31, n is 730484: y400 is 4 with 146096 left, y100
// comes out as 4 and is cut to 3, y4 is 24 with 1460 left, and y1 is cut from 4 to 3. That gives
// year 1600 + 300 + 96 + 3 + 1 = 2000 and day 366.
DateParts SplitDate(int64_t ticks) {
    int64_t n = ticks / TimeSpan::TicksPerDay;
    int64_t y400 = n / kDaysPer400Years;
    n -= y400 * kDaysPer400Years;
    int64_t y100 = n / kDaysPer100Years;
    // Without the cut the leftover day would be counted as the first day of the next century, and
    // the year would come out one too high.
    if (y100 == 4) y100 = 3;  // the last day of a 400-year cycle
    n -= y100 * kDaysPer100Years;
    int64_t y4 = n / kDaysPer4Years;
    n -= y4 * kDaysPer4Years;
    int64_t y1 = n / 365;
    if (y1 == 4) y1 = 3;  // the last day of a leap year
    n -= y1 * 365;
    DateParts p{};
    p.year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    p.dayOfYear = static_cast<int>(n) + 1;
    const int* days = DateTime::IsLeapYear(p.year) ? kDaysToMonth366 : kDaysToMonth365;
    int m = 1;
    while (n >= days[m]) ++m;
    p.month = m;
    p.day = static_cast<int>(n - days[m - 1]) + 1;
    return p;
}

// Inverse of SplitDate for a date at midnight. Returns false and leaves ticks unwritten when the
// year, month or day does not exist.
bool DateToTicks(int year, int month, int day, int64_t& ticks) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return false;
    const int* days = DateTime::IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    // Must follow the month check, since month indexes the table.
    if (day < 1 || day > days[month] - days[month - 1]) return false;
    ticks = (DaysBeforeYear(year) + days[month - 1] + day - 1) * TimeSpan::TicksPerDay;
    return true;
}

// Scales to ticks and truncates toward zero, so 1.5 seconds becomes 15,000,000 ticks. The range
// tests come before the cast because converting a NaN or an out-of-range double to an integer is
// undefined.
TimeSpan SpanFromDouble(double value, int64_t ticksPerUnit, const char* what) {
    double ticks = value * static_cast<double>(ticksPerUnit);
    if (std::isnan(ticks)) {
        Log::Error(std::string("[DateTime] TimeSpan::") + what + " of NaN; using zero");
        return TimeSpan::Zero;
    }
    // The upper literal rounds to 2^63 as a double, one more than int64_t can hold, hence >= and
    // not >.
    if (ticks >= 9223372036854775807.0 || ticks <= -9223372036854775808.0) {
        Log::Error(std::string("[DateTime] TimeSpan::") + what + " out of range; clamped");
        return ticks > 0 ? TimeSpan::MaxValue : TimeSpan::MinValue;
    }
    return TimeSpan(static_cast<int64_t>(ticks));
}

// Shared end of the TimeSpan arithmetic. Operands are widened to 128 bits first, so the exact
// result is known here and its sign picks the limit to clamp to.
TimeSpan SaturatingSpan(__int128 ticks) {
    if (ticks > INT64_MAX || ticks < INT64_MIN) {
        Log::Error("[DateTime] TimeSpan arithmetic overflowed; clamped");
        return ticks > 0 ? TimeSpan::MaxValue : TimeSpan::MinValue;
    }
    return TimeSpan(static_cast<int64_t>(ticks));
}

// Pads with zeros on the left but never shortens a longer number. A minus sign would count toward
// the width, so callers pass magnitudes.
void AppendPadded(std::string& out, int64_t value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
    out += digits;
}

} // namespace

// ---- TimeSpan ----

TimeSpan::TimeSpan(int hours, int minutes, int seconds) : TimeSpan(0, hours, minutes, seconds, 0) {}

// Each product is widened, since an int count of days can exceed 64 bits once in ticks: 20,000,000
// days is about 1.7e19. Only the total is checked, so parts of opposite sign may cancel out.
TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds)
    : ticks_(SaturatingSpan(static_cast<__int128>(days) * TicksPerDay + static_cast<__int128>(hours) * TicksPerHour +
                            static_cast<__int128>(minutes) * TicksPerMinute +
                            static_cast<__int128>(seconds) * TicksPerSecond +
                            static_cast<__int128>(milliseconds) * TicksPerMillisecond)
                 .Ticks()) {}

TimeSpan TimeSpan::FromDays(double v) { return SpanFromDouble(v, TicksPerDay, "FromDays"); }
TimeSpan TimeSpan::FromHours(double v) { return SpanFromDouble(v, TicksPerHour, "FromHours"); }
TimeSpan TimeSpan::FromMinutes(double v) { return SpanFromDouble(v, TicksPerMinute, "FromMinutes"); }
TimeSpan TimeSpan::FromSeconds(double v) { return SpanFromDouble(v, TicksPerSecond, "FromSeconds"); }
TimeSpan TimeSpan::FromMilliseconds(double v) { return SpanFromDouble(v, TicksPerMillisecond, "FromMilliseconds"); }

// MinValue has no positive counterpart in 64 bits, so its duration is MaxValue, with the error
// logged by SaturatingSpan.
TimeSpan TimeSpan::Duration() const { return ticks_ < 0 ? -*this : *this; }
TimeSpan TimeSpan::operator+(TimeSpan o) const { return SaturatingSpan(static_cast<__int128>(ticks_) + o.ticks_); }
TimeSpan TimeSpan::operator-(TimeSpan o) const { return SaturatingSpan(static_cast<__int128>(ticks_) - o.ticks_); }
TimeSpan TimeSpan::operator-() const { return SaturatingSpan(-static_cast<__int128>(ticks_)); }

// Minus 1 day, 2 h, 3 min and 4.5 s gives "-1.02:03:04.5000000". The day part and the fraction
// appear only when they are not zero.
std::string TimeSpan::ToString() const {
    std::string out;
    // Work on the magnitude so MinValue cannot overflow.
    uint64_t t = ticks_ < 0 ? 0 - static_cast<uint64_t>(ticks_) : static_cast<uint64_t>(ticks_);
    if (ticks_ < 0) out += '-';
    uint64_t days = t / TicksPerDay;
    if (days > 0) out += std::to_string(days) + ".";
    AppendPadded(out, static_cast<int64_t>(t / TicksPerHour % 24), 2);
    out += ':';
    AppendPadded(out, static_cast<int64_t>(t / TicksPerMinute % 60), 2);
    out += ':';
    AppendPadded(out, static_cast<int64_t>(t / TicksPerSecond % 60), 2);
    if (uint64_t fraction = t % TicksPerSecond) {
        out += '.';
        AppendPadded(out, static_cast<int64_t>(fraction), 7);
    }
    return out;
}

// ---- DateTime ----

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks_(ClampTicks(ticks, "tick count")), kind_(kind) {}

// The seventh 0 is the millisecond: an int does not convert to the scoped enum DateTimeKind, so
// this picks the millisecond overload and the kind stays Unspecified.
DateTime::DateTime(int year, int month, int day) : DateTime(year, month, day, 0, 0, 0, 0) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : kind_(kind) {
    // On success TryCreate overwrites the whole object. On failure it leaves it alone, so the kind
    // set in the initializer list survives beside zero ticks.
    if (!TryCreate(year, month, day, hour, minute, second, millisecond, kind, *this)) {
        Log::Error("[DateTime] no such date " + std::to_string(year) + "-" + std::to_string(month) + "-" +
                   std::to_string(day) + " " + std::to_string(hour) + ":" + std::to_string(minute) + ":" +
                   std::to_string(second) + "." + std::to_string(millisecond) + "; using MinValue");
        ticks_ = 0;
    }
}

bool DateTime::TryCreate(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind,
                         DateTime& out) {
    return TryCreate(year, month, day, hour, minute, second, 0, kind, out);
}

// Writes out only once every part has passed, so a refused date leaves the caller's value as it
// was. Hour 24 and second 60 are refused.
bool DateTime::TryCreate(int year, int month, int day, int hour, int minute, int second, int millisecond,
                         DateTimeKind kind, DateTime& out) {
    int64_t ticks = 0;
    if (!DateToTicks(year, month, day, ticks)) return false;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999) {
        return false;
    }
    ticks += hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
             millisecond * TimeSpan::TicksPerMillisecond;
    out = DateTime(Unchecked{}, ticks, kind);
    return true;
}

bool DateTime::IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// Unlike IsLeapYear, which takes any year, this answers only for the years a DateTime can hold.
int DateTime::DaysInMonth(int year, int month) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return 0;
    const int* days = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    return days[month] - days[month - 1];
}

uint64_t DateTime::ToRawData() const {
    // MaxTicks is below 2^62, so the ticks never reach the two kind bits.
    return static_cast<uint64_t>(ticks_) | (static_cast<uint64_t>(kind_) << 62);
}

bool DateTime::TryFromRawData(uint64_t raw, DateTime& out) {
    uint64_t kind = raw >> 62;
    // The mask makes the value non-negative, so only the upper limit needs a test.
    int64_t ticks = static_cast<int64_t>(raw & 0x3FFFFFFFFFFFFFFFull);
    if (ticks > MaxTicks) return false;
    // .NET writes kind bits 3 for a local time in the hour that repeats when clocks go
    // back; it is still a local time.
    if (kind == 3) kind = static_cast<uint64_t>(DateTimeKind::Local);
    // A value read with kind bits 3 is written back by ToRawData with bits 2, so the raw form of
    // such a value changes on a round trip.
    out = DateTime(Unchecked{}, ticks, static_cast<DateTimeKind>(kind));
    return true;
}

DateTime DateTime::Now() { return Clock::Now(); }
DateTime DateTime::UtcNow() { return Clock::UtcNow(); }
DateTime DateTime::Today() { return Clock::Now().Date(); }

// Year, Month, Day and DayOfYear each repeat the full split. Code that needs several parts, such
// as ToString, calls SplitDate once instead.
int DateTime::Year() const { return SplitDate(ticks_).year; }
int DateTime::Month() const { return SplitDate(ticks_).month; }
int DateTime::Day() const { return SplitDate(ticks_).day; }
int DateTime::DayOfYear() const { return SplitDate(ticks_).dayOfYear; }
// Day 0 gives (0 + 1) % 7 = 1, Monday; 1970-01-01 gives 719163 % 7 = 4, Thursday.
DayOfWeek DateTime::GetDayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
}
DateTime DateTime::Date() const { return DateTime(Unchecked{}, ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_); }

DateTime DateTime::AddTicks(int64_t ticks) const {
    return DateTime(Unchecked{}, ClampTicks(static_cast<__int128>(ticks_) + ticks, "sum"), kind_);
}

DateTime DateTime::Add(TimeSpan span) const { return AddTicks(span.Ticks()); }

namespace {
// Rounds to whole milliseconds, half away from zero; NaN adds nothing.
int64_t MillisTicks(double value, double millisPerUnit) {
    // The half is added away from zero and the cast at the end truncates, so -2.5 ms becomes -3.0
    // and then -3. Scaling comes first, so a fraction of a day is rounded in milliseconds, not in
    // days. NaN passes through to the test below.
    double millis = value * millisPerUnit + (value >= 0 ? 0.5 : -0.5);
    if (std::isnan(millis)) {
        Log::Error("[DateTime] adding NaN; unchanged");
        return 0;
    }
    // The value returned at the limit is one tick more than the calendar is long, so it pushes any
    // starting date out of range. Below the limit, the product of milliseconds and 10,000 fits in
    // 64 bits.
    if (millis >= kMaxMillis || millis <= -kMaxMillis) {
        // Clamped further by AddTicks, which also reports it.
        return millis > 0 ? DateTime::MaxTicks + 1 : -DateTime::MaxTicks - 1;
    }
    return static_cast<int64_t>(millis) * TimeSpan::TicksPerMillisecond;
}
} // namespace

DateTime DateTime::AddMilliseconds(double v) const { return AddTicks(MillisTicks(v, 1.0)); }
DateTime DateTime::AddSeconds(double v) const { return AddTicks(MillisTicks(v, 1000.0)); }
DateTime DateTime::AddMinutes(double v) const { return AddTicks(MillisTicks(v, 60000.0)); }
DateTime DateTime::AddHours(double v) const { return AddTicks(MillisTicks(v, 3600000.0)); }
DateTime DateTime::AddDays(double v) const { return AddTicks(MillisTicks(v, 86400000.0)); }

// Works on a running month number, then puts the time of day back. For 2024-01-31 plus 1 month,
// total is 24289: year 2024, remainder 1, so February, and the day drops from 31 to 29.
DateTime DateTime::AddMonths(int months) const {
    DateParts p = SplitDate(ticks_);
    int64_t total = static_cast<int64_t>(p.year) * 12 + (p.month - 1) + months;
    int64_t year = total >= 0 ? total / 12 : -1;
    if (year < 1 || year > 9999) {
        Log::Error("[DateTime] AddMonths leaves the calendar; clamped");
        return DateTime(Unchecked{}, year < 1 ? 0 : MaxTicks, kind_);
    }
    int month = static_cast<int>(total % 12) + 1;
    int day = std::min(p.day, DaysInMonth(static_cast<int>(year), month));
    int64_t ticks = 0;
    // The result can be ignored because year, month and day were all brought into range above.
    DateToTicks(static_cast<int>(year), month, day, ticks);
    return DateTime(Unchecked{}, ticks + ticks_ % TimeSpan::TicksPerDay, kind_);
}

DateTime DateTime::AddYears(int years) const {
    // Keeps years * 12 from overflowing an int. 120000 months is 10,000 years, which leaves the
    // calendar from any date, so AddMonths still clamps and logs.
    if (years > 10000 || years < -10000) return AddMonths(years > 0 ? 120000 : -120000);
    // The day rule of AddMonths applies here too: 29 February plus one year becomes 28 February.
    return AddMonths(years * 12);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    return Clock::LocalToUtc(*this);
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    // The offset must be looked up at a UTC instant, so an Unspecified value is relabelled here
    // without moving its ticks.
    DateTime utc = SpecifyKind(*this, DateTimeKind::Utc);
    TimeSpan offset = Clock::LocalOffsetAt(utc);
    return DateTime(Unchecked{}, ClampTicks(static_cast<__int128>(ticks_) + offset.Ticks(), "local time"),
                    DateTimeKind::Local);
}

// ---- text ----

namespace {

// Holds either a run of one pattern letter with its length, or a single literal character.
struct Token {
    char letter = 0;   // 0 for a literal
    int count = 0;
    char literal = 0;
};

// Splits a pattern into runs of one pattern letter and single literal characters.
template <class Visit>
void Tokenize(std::string_view pattern, Visit visit) {
    // "yyyy-MM" is visited as y with count 4, the literal '-', then M with count 2. There is no
    // quoting or escape, so a listed letter inside a word is still taken as a pattern letter. The
    // visitor returns false to stop early.
    for (size_t i = 0; i < pattern.size();) {
        char c = pattern[i];
        bool letter = c == 'y' || c == 'M' || c == 'd' || c == 'H' || c == 'h' || c == 'm' || c == 's' ||
                      c == 'f' || c == 't' || c == 'K';
        if (!letter) {
            if (!visit(Token{0, 1, c})) return;
            ++i;
            continue;
        }
        size_t j = i;
        while (j < pattern.size() && pattern[j] == c) ++j;
        if (!visit(Token{c, static_cast<int>(j - i), 0})) return;
        i = j;
    }
}

} // namespace

std::string DateTime::ToString(std::string_view pattern) const {
    if (pattern.empty()) pattern = "MM/dd/yyyy HH:mm:ss";
    if (pattern == "o" || pattern == "O") pattern = "yyyy-MM-ddTHH:mm:ss.fffffffK";
    DateParts p = SplitDate(ticks_);
    const int hour = Hour();
    std::string out;
    Tokenize(pattern, [&](const Token& t) {
        // A run longer than maxCount is copied to the output as it stands, with a warning, so the
        // rest of the text is still produced.
        auto number = [&](int64_t value, int maxCount) {
            if (t.count > maxCount) {
                Log::Warning("[DateTime] unsupported pattern letters in \"" + std::string(pattern) + "\"");
                out.append(t.count, t.letter);
            } else {
                AppendPadded(out, value, t.count);
            }
        };
        switch (t.letter) {
        case 0: out += t.literal; break;
        case 'y':
            // One or two letters give the year within its century; three or more give the whole
            // year, padded to that width.
            if (t.count <= 2) AppendPadded(out, p.year % 100, t.count);
            else AppendPadded(out, p.year, t.count);
            break;
        case 'M': number(p.month, 2); break;
        case 'd': number(p.day, 2); break;
        case 'H': number(hour, 2); break;
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        case 'h': number(hour % 12 == 0 ? 12 : hour % 12, 2); break;
        case 'm': number(Minute(), 2); break;
        case 's': number(Second(), 2); break;
        case 'f': {
            std::string fraction;
            AppendPadded(fraction, ticks_ % TimeSpan::TicksPerSecond, 7);
            // Digits are cut, not rounded: 1299999 ticks with "ff" gives "12". More than seven
            // letters still give seven digits.
            out += fraction.substr(0, std::min(t.count, 7));
            break;
        }
        case 't': out += hour < 12 ? (t.count == 1 ? "A" : "AM") : (t.count == 1 ? "P" : "PM"); break;
        // Unspecified writes nothing. For a local time the offset depends on the UTC instant, so
        // the value is converted first and the offset asked for there.
        case 'K':
            if (kind_ == DateTimeKind::Utc) {
                out += 'Z';
            } else if (kind_ == DateTimeKind::Local) {
                TimeSpan offset = Clock::LocalOffsetAt(ToUniversalTime());
                int64_t minutes = offset.Ticks() / TimeSpan::TicksPerMinute;
                out += minutes < 0 ? '-' : '+';
                // The sign is already written, so the division and remainder must work on a
                // positive number: -210 minutes becomes "-03:30".
                if (minutes < 0) minutes = -minutes;
                AppendPadded(out, minutes / 60, 2);
                out += ':';
                AppendPadded(out, minutes % 60, 2);
            }
            break;
        }
        return true;
    });
    return out;
}

// Walks the text and the pattern together, with i as the position in the text. Fields the pattern
// lacks keep their defaults, so "HH:mm" alone yields a time on 0001-01-01. An empty pattern is
// refused even for empty text.
bool DateTime::TryParseExact(std::string_view text, std::string_view pattern, DateTime& out) {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int64_t fraction = 0;
    bool twelveHour = false;
    int meridiem = -1;  // 0 AM, 1 PM
    size_t i = 0;
    bool ok = !pattern.empty();

    // Takes as many digits as it may, without looking ahead. Against "Hmm", the text "930" gives H
    // the value 93 and leaves one digit for mm, so it fails. No field asks for more than seven
    // digits, so value cannot overflow.
    auto digits = [&](int minCount, int maxCount, int& value) {
        int n = 0;
        value = 0;
        while (n < maxCount && i < text.size() && text[i] >= '0' && text[i] <= '9') {
            value = value * 10 + (text[i++] - '0');
            ++n;
        }
        return n >= minCount;
    };
    auto field = [&](const Token& t, int& value) {
        if (t.count > 2) return false;
        return t.count == 1 ? digits(1, 2, value) : digits(2, 2, value);
    };

    Tokenize(pattern, [&](const Token& t) {
        switch (t.letter) {
        // i may step past the end here, but only when ok is false, which stops the walk before i
        // is used again.
        case 0: ok = i < text.size() && text[i] == t.literal; ++i; break;
        case 'y': ok = t.count == 4 && digits(4, 4, year); break;
        case 'M': ok = field(t, month); break;
        case 'd': ok = field(t, day); break;
        case 'H': ok = field(t, hour); break;
        case 'h': ok = field(t, hour); twelveHour = true; break;
        case 'm': ok = field(t, minute); break;
        case 's': ok = field(t, second); break;
        case 'f': {
            int value = 0;
            ok = t.count <= 7 && digits(t.count, t.count, value);
            fraction = value;
            // Scales the digits up to ticks: "25" with "ff" becomes 25 * 100,000 = 2,500,000
            // ticks, a quarter of a second.
            for (int k = t.count; k < 7; ++k) fraction *= 10;
            break;
        }
        case 't': {
            std::string_view am = t.count == 1 ? "A" : "AM", pm = t.count == 1 ? "P" : "PM";
            auto matches = [&](std::string_view word) {
                if (t.count > 2 || text.size() - i < word.size()) return false;
                for (size_t k = 0; k < word.size(); ++k) {
                    // Clearing bit 0x20 turns an ASCII lower-case letter into its capital.
                    if ((text[i + k] & ~0x20) != word[k]) return false;
                }
                return true;
            };
            if (matches(am)) meridiem = 0;
            else if (matches(pm)) meridiem = 1;
            else ok = false;
            // The AM and PM words have equal length, so either size moves i correctly.
            if (ok) i += am.size();
            break;
        }
        default: ok = false; break;
        }
        return ok;
    });
    // Text left over after the last token is a mismatch.
    if (!ok || i != text.size()) return false;
    if (twelveHour) {
        if (hour < 1 || hour > 12) return false;
        // 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes 13. Without a designator the hour stays
        // as read, and a designator beside H rather than h is matched but has no effect.
        if (meridiem >= 0) hour = hour % 12 + (meridiem == 1 ? 12 : 0);
    }
    DateTime result;
    if (!TryCreate(year, month, day, hour, minute, second, DateTimeKind::Unspecified, result)) return false;
    // The fraction is below one second, so adding it to a valid whole second can at most reach
    // MaxTicks, and no clamp is needed.
    out = DateTime(Unchecked{}, result.ticks_ + fraction, DateTimeKind::Unspecified);
    return true;
}

bool DateTime::TryParseExact(std::string_view text, std::initializer_list<std::string_view> patterns,
                             DateTime& out) {
    // The first match wins, so order matters when a text fits several patterns.
    for (std::string_view p : patterns) {
        if (TryParseExact(text, p, out)) return true;
    }
    return false;
}

std::optional<DateTime> DateTime::ParseExact(std::string_view text, std::string_view pattern) {
    DateTime result;
    if (TryParseExact(text, pattern, result)) return result;
    Log::Warning("[DateTime] \"" + std::string(text) + "\" does not match \"" + std::string(pattern) + "\"");
    return std::nullopt;
}

// ---- Clock ----

namespace {

// An empty optional means the real source is in use. The mutex guards all three values.
struct ClockOverrides {
    std::mutex mutex;
    std::optional<DateTime> utcNow;
    std::optional<TimeSpan> localOffset;
    std::optional<double> monotonic;
};

// A function-local static is built on first use, so the clock also works when called while other
// globals are still being initialized.
ClockOverrides& Overrides() {
    static ClockOverrides o;
    return o;
}

// Returns a copy and releases the lock. LocalToUtc may go on to LocalOffsetAt, which locks again,
// and std::mutex is not recursive.
std::optional<TimeSpan> LocalOffsetOverride() {
    ClockOverrides& o = Overrides();
    std::lock_guard lock(o.mutex);
    return o.localOffset;
}

// Seconds since 1970 of a tick count, rounded down.
int64_t FloorUnixSeconds(int64_t ticks) {
    int64_t t = ticks - DateTime::UnixEpochTicks;
    int64_t s = t / TimeSpan::TicksPerSecond;
    // Division truncates toward zero, so times before 1970 need a step down: one tick before the
    // epoch gives 0 from the division and -1 after this line.
    if (t % TimeSpan::TicksPerSecond < 0) --s;
    return s;
}

} // namespace

DateTime Clock::UtcNow() {
    {
        ClockOverrides& o = Overrides();
        std::lock_guard lock(o.mutex);
        // Only the kind is replaced; an override given in local time is not converted.
        if (o.utcNow) return DateTime::SpecifyKind(*o.utcNow, DateTimeKind::Utc);
    }
    auto since = std::chrono::system_clock::now().time_since_epoch();
    int64_t ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
    return DateTime(DateTime::UnixEpochTicks + ticks, DateTimeKind::Utc);
}

DateTime Clock::Now() { return UtcNow().ToLocalTime(); }

double Clock::MonotonicSeconds() {
    {
        ClockOverrides& o = Overrides();
        std::lock_guard lock(o.mutex);
        if (o.monotonic) return *o.monotonic;
    }
    // The zero point is set by the first call that gets here, not at program start, so only
    // differences between readings mean anything.
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TimeSpan Clock::LocalOffsetAt(DateTime utc) {
    // Checked ahead of the cache, so an override takes effect at once and never ends up in the
    // cached answer.
    if (auto fixed = LocalOffsetOverride()) return *fixed;
    std::time_t t = static_cast<std::time_t>(FloorUnixSeconds(utc.Ticks()));
    // The garage's event clocks ask every frame. A zone's offset changes only on a whole
    // second, so the last answer stands for the same second while TZ is what it was.
    thread_local std::time_t lastT = 0;
    // One cache per thread, so it needs no lock. lastTzSet tells an unset TZ from an empty one.
    thread_local bool have = false, lastTzSet = false;
    thread_local std::string lastTz;
    thread_local TimeSpan lastOffset;
    const char* tz = std::getenv("TZ");
    if (have && t == lastT && lastTzSet == (tz != nullptr) && (!tz || lastTz == tz)) return lastOffset;
    std::tm local{};
    // A failed lookup leaves the cache alone, so the next call tries again.
    if (!localtime_r(&t, &local)) return TimeSpan::Zero;
    lastOffset = TimeSpan(static_cast<int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond);
    lastT = t;
    lastTzSet = tz != nullptr;
    // An old lastTz may stay behind when TZ is unset, but it is compared only when TZ is set.
    if (tz) lastTz = tz;
    have = true;
    return lastOffset;
}

// Reads only the ticks of its argument; the kind is not looked at.
DateTime Clock::LocalToUtc(DateTime local) {
    int64_t ticks = local.Ticks();
    if (auto fixed = LocalOffsetOverride()) {
        return DateTime(ClampTicks(static_cast<__int128>(ticks) - fixed->Ticks(), "UTC time"), DateTimeKind::Utc);
    }
    std::tm tm{};
    tm.tm_year = local.Year() - 1900;
    tm.tm_mon = local.Month() - 1;
    tm.tm_mday = local.Day();
    tm.tm_hour = local.Hour();
    tm.tm_min = local.Minute();
    tm.tm_sec = local.Second();
    tm.tm_isdst = -1;  // let the zone rules decide
    std::time_t t = std::mktime(&tm);
    int64_t offsetTicks;
    // mktime returns -1 on failure but also for 23:59:59 UTC on 31 December 1969, so with a 1969
    // date -1 is taken as a real answer.
    if (t == static_cast<std::time_t>(-1) && tm.tm_year != 69) {
        // mktime could not place it; fall back to the offset around that instant.
        offsetTicks = LocalOffsetAt(DateTime::SpecifyKind(local, DateTimeKind::Utc)).Ticks();
    } else {
        // Reads the wall clock as if it were UTC; its distance from the true instant is the
        // offset. Two hours east, noon on 1970-01-01 gives 43200 - 36000 = 7200 s. Subtracting
        // that from the full ticks keeps the fraction of a second, which mktime cannot carry.
        int64_t wallSeconds = FloorUnixSeconds(ticks);
        offsetTicks = (wallSeconds - static_cast<int64_t>(t)) * TimeSpan::TicksPerSecond;
    }
    return DateTime(ClampTicks(static_cast<__int128>(ticks) - offsetTicks, "UTC time"), DateTimeKind::Utc);
}

// Time stands still at the given value, for Now and Today as well, until it is set again or
// cleared with an empty optional.
void Clock::SetUtcNowOverride(std::optional<DateTime> utc) {
    ClockOverrides& o = Overrides();
    std::lock_guard lock(o.mutex);
    o.utcNow = utc;
}

void Clock::SetLocalOffsetOverride(std::optional<TimeSpan> offset) {
    ClockOverrides& o = Overrides();
    std::lock_guard lock(o.mutex);
    o.localOffset = offset;
}

// Independent of the UTC override: moving one does not move the other, so a test that uses both
// must set both.
void Clock::SetMonotonicOverride(std::optional<double> seconds) {
    ClockOverrides& o = Overrides();
    std::lock_guard lock(o.mutex);
    o.monotonic = seconds;
}

void Clock::ResetOverrides() {
    ClockOverrides& o = Overrides();
    std::lock_guard lock(o.mutex);
    o.utcNow.reset();
    o.localOffset.reset();
    o.monotonic.reset();
}

} // namespace engine
