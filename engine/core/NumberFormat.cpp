/*
 * Turns numbers into text under standard specs such as F2 or custom digit patterns, and fills
 * items such as {0,5:F2} in a template. A finite number first becomes a Decimal, so rounding,
 * percent and thousands scaling act on decimal digits instead of binary fractions. FormatArgs
 * parses an item, lets the argument format itself, then pads the text. An unsupported letter or
 * malformed item logs a warning and falls back to the default form or the item's own text.
 */
#include "engine/core/NumberFormat.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

// Significant digits a pattern sees, as the familiar runtime takes them.
constexpr int kFloatDigits = 7;
constexpr int kDoubleDigits = 15;

// value = 0.d1 d2 d3 ... x 10^scale; no leading or trailing zeros in `digits`, and an
// empty `digits` is zero.
struct Decimal {
    bool negative = false;
    std::string digits;
    // Position of the decimal point counted from the start of `digits`: 1234.5 is "12345" with
    // scale 4, and 0.005 is "5" with scale -2.
    int scale = 0;

    bool IsZero() const { return digits.empty(); }

    // Restores the struct's rules after an edit. The sign survives even at zero, so writers check
    // IsZero before putting out a minus.
    void Trim() {
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
        if (digits.empty()) scale = 0;
    }

    // Keeps `pos` digits, rounding the rest half away from zero.
    void RoundTo(int pos) {
        // `pos` counts from the first significant digit, not from the point, so callers wanting
        // decimal places add `scale`.
        if (pos >= static_cast<int>(digits.size())) return;
        // The first dropped digit would be an implied zero ahead of `digits`, so the value rounds
        // to nothing: 0.0004 at two decimals has pos -3 + 2 = -1.
        if (pos < 0) {
            digits.clear();
            Trim();
            return;
        }
        bool up = digits[pos] >= '5';
        digits.resize(pos);
        if (up) {
            while (!digits.empty() && digits.back() == '9') digits.pop_back();
            // Every kept digit was a nine, or none was kept, so the carry makes a new leading
            // digit: 9.99 to two digits becomes "1" with scale 2, which is 10. Likewise 0.006 at
            // two decimals becomes 0.01.
            if (digits.empty()) {
                digits.assign(1, '1');
                ++scale;
            } else {
                ++digits.back();
            }
        }
        Trim();
    }

    // Digit of 10^p (p >= 0 for the integer part, p < 0 for fractions).
    char DigitAt(int p) const {
        // For 1234.5, p = 3 gives index 0 and p = -1 gives index 4. Positions outside the stored
        // digits read as '0', which supplies all zero padding.
        int index = scale - 1 - p;
        if (index < 0 || index >= static_cast<int>(digits.size())) return '0';
        return digits[index];
    }
    int IntegerDigits() const { return IsZero() ? 0 : std::max(scale, 0); }
    int FractionDigits() const { return std::max(0, static_cast<int>(digits.size()) - scale); }
};

Decimal FromInteger(uint64_t magnitude, bool negative) {
    Decimal d;
    d.negative = negative;
    d.digits = std::to_string(magnitude);
    // Taken before Trim drops trailing zeros: 1200 ends up as "12" with scale 4.
    d.scale = static_cast<int>(d.digits.size());
    if (magnitude == 0) d.digits.clear();
    d.Trim();
    return d;
}

Decimal FromInteger(int64_t v) {
    // Negating as unsigned wraps correctly for the smallest int64_t, whose magnitude does not fit
    // in a signed value.
    uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    return FromInteger(magnitude, v < 0);
}

// Parses "[-]d[.ddd]e[+-]x" as written by printf and to_chars.
Decimal FromScientific(std::string_view text) {
    Decimal d;
    size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        d.negative = true;
        ++i;
    }
    for (; i < text.size() && text[i] != 'e'; ++i) {
        if (text[i] != '.') d.digits += text[i];
    }
    int exponent = i + 1 < text.size() ? std::atoi(std::string(text.substr(i + 1)).c_str()) : 0;
    // Moving the point ahead of the first digit adds one to the exponent: "1.25e+03" becomes "125"
    // with scale 4.
    d.scale = exponent + 1;
    size_t lead = d.digits.find_first_not_of('0');
    if (lead == std::string::npos) d.digits.clear();
    d.Trim();
    return d;
}

// Finite values only. significant == 0 asks for the shortest round-trip digits.
Decimal FromReal(double v, bool isFloat, int significant) {
    char buf[64];
    if (significant == 0) {
        // A float needs its own overload: 0.1f is "1" followed by an exponent, while the same
        // value as a double needs many more digits to round-trip.
        auto r = isFloat ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(v), std::chars_format::scientific)
                         : std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
        return FromScientific(std::string_view(buf, r.ptr - buf));
    }
    // The precision of %e counts digits after the point, one fewer than the significant digits.
    int n = std::snprintf(buf, sizeof buf, "%.*e", significant - 1, v);
    return FromScientific(std::string_view(buf, n));
}

void AppendExponent(std::string& out, int exponent, char letter, int minDigits) {
    out += letter;
    out += exponent < 0 ? '-' : '+';
    std::string e = std::to_string(exponent < 0 ? -exponent : exponent);
    if (static_cast<int>(e.size()) < minDigits) out.append(minDigits - e.size(), '0');
    out += e;
}

// The general form: fixed while the exponent is in range, scientific otherwise.
std::string General(const Decimal& d, int maxDigits) {
    if (d.IsZero()) return "0";
    std::string out = d.negative ? "-" : "";
    // 0.0001 has scale -3 and stays fixed; 0.00001 has scale -4 and becomes 1E-05.
    if (d.scale > maxDigits || d.scale < -3) {
        out += d.digits[0];
        if (d.digits.size() > 1) out.append(1, '.').append(d.digits, 1);
        AppendExponent(out, d.scale - 1, 'E', 2);
        return out;
    }
    if (d.scale <= 0) {
        out += "0." + std::string(-d.scale, '0') + d.digits;
        return out;
    }
    // DigitAt puts back the zeros that Trim removed, so "12" with scale 4 prints as 1200.
    for (int p = d.scale - 1; p >= 0; --p) out += d.DigitAt(p);
    if (d.FractionDigits() > 0) out.append(1, '.').append(d.digits, d.scale);
    return out;
}

void AppendInteger(std::string& out, const Decimal& d, int minDigits, bool grouped) {
    int count = std::max(d.IntegerDigits(), minDigits);
    for (int p = count - 1; p >= 0; --p) {
        out += d.DigitAt(p);
        // A comma follows each digit whose power is a positive multiple of three: 1234567 gets
        // them after 10^6 and 10^3.
        if (grouped && p > 0 && p % 3 == 0) out += ',';
    }
}

// F and N: exactly `decimals` digits after the point.
std::string Fixed(Decimal d, int decimals, bool grouped) {
    // 1234.567 at two decimals keeps 4 + 2 = 6 digits, giving 1234.57.
    d.RoundTo(d.scale + decimals);
    // Tested after rounding, so -0.001 at two decimals prints 0.00 without a minus.
    std::string out = d.negative && !d.IsZero() ? "-" : "";
    AppendInteger(out, d, 1, grouped);
    if (decimals > 0) {
        out += '.';
        for (int j = 1; j <= decimals; ++j) out += d.DigitAt(-j);
    }
    return out;
}

// A custom pattern: 0 # . , % and literals ('text', "text", \c).
std::string Custom(Decimal d, std::string_view fmt) {
    // Works in two passes: the first measures the pattern, the second writes it. For 1234.5 and
    // "#,##0.00" the first finds four integer slots, grouping and two forced decimals, and the
    // second writes 1,234.50.
    int intSlots = 0, fracSlots = 0, firstIntZero = -1, lastFracZero = 0, percents = 0, scaling = 0;
    bool afterPoint = false, grouped = false;
    int pendingCommas = 0;
    for (size_t i = 0; i < fmt.size(); ++i) {
        char c = fmt[i];
        if (c == '\'' || c == '"') {
            size_t close = fmt.find(c, i + 1);
            // Skips literal text so digits and signs inside it are not counted; an unclosed quote
            // runs to the end of the pattern.
            i = close == std::string_view::npos ? fmt.size() : close;
        } else if (c == '\\') {
            ++i;
        } else if (c == '0' || c == '#') {
            if (afterPoint) {
                ++fracSlots;
                if (c == '0') lastFracZero = fracSlots;
            } else {
                // A comma means grouping only when digit slots stand on both sides of it.
                if (pendingCommas > 0 && intSlots > 0) grouped = true;
                pendingCommas = 0;
                // From the first '0' on, every integer slot is forced: "#0#" prints at least two
                // digits.
                if (c == '0' && firstIntZero < 0) firstIntZero = intSlots;
                ++intSlots;
            }
        } else if (c == '.' && !afterPoint) {
            afterPoint = true;
            scaling += pendingCommas;  // commas right before the point divide by 1000
            pendingCommas = 0;
        } else if (c == ',' && !afterPoint) {
            ++pendingCommas;
        } else if (c == '%') {
            ++percents;
        }
    }
    // Without a point, trailing commas scale as well: 2500000 with "0,," becomes 2.5 and prints 3.
    if (!afterPoint) scaling += pendingCommas;

    // Scaling just moves the point, so it loses nothing: 0.256 with "0.0%" goes from scale 0 to 2
    // and prints 25.6%. It must come before the rounding, which depends on the final scale. Zero
    // keeps scale 0.
    if (!d.IsZero()) d.scale += 2 * percents - 3 * scaling;
    d.RoundTo(d.scale + fracSlots);
    const int minInt = firstIntZero < 0 ? 0 : intSlots - firstIntZero;
    const int intCount = std::max(d.IntegerDigits(), minInt);
    // Slots up to the last '0' are forced, later '#' slots appear only if digits remain: 1.5 with
    // "0.0##" prints 1.5.
    const int fracCount = std::max(lastFracZero, std::min(fracSlots, d.FractionDigits()));

    std::string out = d.negative && !d.IsZero() ? "-" : "";
    auto emitDigit = [&](int p) {
        out += d.DigitAt(p);
        if (grouped && p > 0 && p % 3 == 0) out += ',';
    };
    int intSeen = 0, fracSeen = 0;
    afterPoint = false;
    for (size_t i = 0; i < fmt.size(); ++i) {
        char c = fmt[i];
        if (c == '\'' || c == '"') {
            size_t close = fmt.find(c, i + 1);
            size_t end = close == std::string_view::npos ? fmt.size() : close;
            out.append(fmt.substr(i + 1, end - i - 1));
            i = end;
        } else if (c == '\\') {
            if (i + 1 < fmt.size()) out += fmt[++i];
        } else if ((c == '0' || c == '#') && !afterPoint) {
            int p = intSlots - 1 - intSeen;
            // Digits beyond the pattern's width all go out at its first slot.
            if (intSeen == 0) {
                // 12345 with "0-00" has three slots, so the first writes 1 and 2 ahead of its own
                // 3, giving 123-45.
                for (int q = intCount - 1; q > p; --q) emitDigit(q);
            }
            // Slots above the number's width write nothing: 7 with "###" prints a single digit.
            if (p < intCount) emitDigit(p);
            ++intSeen;
        } else if (c == '0' || c == '#') {
            if (fracSeen < fracCount) out += d.DigitAt(-1 - fracSeen);
            ++fracSeen;
        } else if (c == '.') {
            if (!afterPoint) {
                afterPoint = true;
                // With no slot left of the point, the integer digits still have to come out: 12.5
                // with ".0" prints 12.5, and 0.5 prints .5.
                if (intSlots == 0) {
                    for (int q = intCount - 1; q >= 0; --q) emitDigit(q);
                }
                // The point goes when no decimals follow: 3 with "0.##" prints 3.
                if (fracCount > 0) out += '.';
            }
        } else if (c == ',') {
            // grouping or scaling, applied above
        } else {
            out += c;
        }
    }
    return out;
}

struct StandardSpec {
    char letter = 0;  // upper case; 0 when the spec is a custom pattern
    // -1 means no precision was written, which the formatters tell apart from an explicit 0.
    int precision = -1;
};

StandardSpec ParseStandard(std::string_view spec) {
    StandardSpec s;
    // A standard spec is one letter and at most two digits; anything longer is read as a custom
    // pattern.
    if (spec.empty() || spec.size() > 3) return s;
    char c = spec[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return s;
    int precision = -1;
    if (spec.size() > 1) {
        precision = 0;
        for (char ch : spec.substr(1)) {
            // `s` still has letter 0 here, so the spec counts as a custom pattern.
            if (ch < '0' || ch > '9') return s;
            precision = precision * 10 + (ch - '0');
        }
    }
    // Clearing this bit turns an ASCII lower-case letter into upper case.
    s.letter = static_cast<char>(c & ~0x20);
    s.precision = precision;
    return s;
}

std::string Unsupported(std::string_view spec) {
    Log::Warning("[NumberFormat] unsupported format \"" + std::string(spec) + "\", using the default");
    return {};
}

// Integers: exact digits.
std::string FormatIntegerDecimal(const Decimal& d, std::string_view spec) {
    StandardSpec s = ParseStandard(spec);
    // The limit lies far above the 20 digits a 64-bit integer can have, so integers print in full
    // here.
    if (spec.empty()) return General(d, 1000);
    if (s.letter == 0) return Custom(d, spec);
    switch (s.letter) {
    case 'D': {
        std::string out = d.negative ? "-" : "";
        // D5 turns -42 into -00042; the minus is not counted in the width.
        AppendInteger(out, d, std::max(s.precision, 1), false);
        return out;
    }
    case 'F': return Fixed(d, s.precision < 0 ? 2 : s.precision, false);
    case 'N': return Fixed(d, s.precision < 0 ? 2 : s.precision, true);
    case 'G': {
        if (s.precision <= 0) return General(d, 1000);
        Decimal r = d;
        // Rounding 12345 for G2 leaves "12" with scale 5, above the limit of 2, so it prints
        // 1.2E+04.
        r.RoundTo(s.precision);
        return General(r, s.precision);
    }
    default: Unsupported(spec); return General(d, 1000);
    }
}

std::string FormatRealValue(double v, bool isFloat, std::string_view spec) {
    // NaN and the infinities have no digits to parse, so they leave before FromReal and ignore the
    // spec.
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "\xE2\x88\x9E" : "-\xE2\x88\x9E";
    const int digits = isFloat ? kFloatDigits : kDoubleDigits;
    StandardSpec s = ParseStandard(spec);
    auto shortest = [&] {
        Decimal d = FromReal(v, isFloat, 0);
        d.negative = d.negative && !d.IsZero();
        // The limit grows with the digit count, so 16777216 as a float, with eight digits, still
        // prints in full.
        return General(d, std::max(static_cast<int>(d.digits.size()), digits));
    };
    if (spec.empty()) return shortest();
    if (s.letter == 0) return Custom(FromReal(v, isFloat, digits), spec);
    switch (s.letter) {
    // Digits beyond the type's limit are rounded away first: 16777216 as a float prints 16777220
    // under F0.
    case 'F': return Fixed(FromReal(v, isFloat, digits), s.precision < 0 ? 2 : s.precision, false);
    case 'N': return Fixed(FromReal(v, isFloat, digits), s.precision < 0 ? 2 : s.precision, true);
    case 'G':
    case 'R': {
        if (s.precision <= 0 || s.letter == 'R') return shortest();
        Decimal d = FromReal(v, isFloat, digits);
        d.RoundTo(s.precision);
        return General(d, s.precision);
    }
    default: Unsupported(spec); return shortest();
    }
}

} // namespace

std::string FormatNumber(int64_t value, std::string_view spec) {
    return FormatIntegerDecimal(FromInteger(value), spec);
}
std::string FormatNumber(uint64_t value, std::string_view spec) {
    return FormatIntegerDecimal(FromInteger(value, false), spec);
}
std::string FormatNumber(int value, std::string_view spec) { return FormatNumber(static_cast<int64_t>(value), spec); }
// Widening to double is exact; the flag keeps the float's own digit limit.
std::string FormatNumber(float value, std::string_view spec) { return FormatRealValue(value, true, spec); }
std::string FormatNumber(double value, std::string_view spec) { return FormatRealValue(value, false, spec); }

std::string FormatArg::ToString(std::string_view spec) const {
    switch (kind_) {
    case Kind::Int: return FormatNumber(int_, spec);
    case Kind::UInt: return FormatNumber(uint_, spec);
    case Kind::Float: return FormatRealValue(real_, true, spec);
    case Kind::Double: return FormatRealValue(real_, false, spec);
    // Booleans share the unsigned field, and like strings they ignore the spec.
    case Kind::Bool: return uint_ ? "True" : "False";
    case Kind::String: return std::string(text_);
    }
    return {};
}

namespace {

// Reads up to six decimal digits (the familiar runtime's limit for indexes and widths).
bool ReadNumber(std::string_view s, size_t& i, int& out) {
    size_t start = i;
    out = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i - start < 7) out = out * 10 + (s[i++] - '0');
    // The loop stops at seven digits so `out` cannot overflow, and a seventh digit makes the
    // number invalid.
    return i > start && i - start <= 6;
}

void SkipSpaces(std::string_view s, size_t& i) {
    while (i < s.size() && s[i] == ' ') ++i;
}

// Parses one "{index[,width][:spec]}" starting at format[i] == '{'. On success i is just
// past the closing brace.
bool ParseItem(std::string_view format, size_t& i, int& index, int& width, std::string_view& spec) {
    // Parsing moves a copy, so `i` stays put when an item is rejected.
    size_t j = i + 1;
    SkipSpaces(format, j);
    if (!ReadNumber(format, j, index)) return false;
    SkipSpaces(format, j);
    width = 0;
    if (j < format.size() && format[j] == ',') {
        ++j;
        SkipSpaces(format, j);
        bool left = j < format.size() && format[j] == '-';
        if (left) ++j;
        if (!ReadNumber(format, j, width)) return false;
        // A negative width means left-aligned.
        if (left) width = -width;
        SkipSpaces(format, j);
    }
    spec = {};
    if (j < format.size() && format[j] == ':') {
        // The spec ends at the first closing brace, so it cannot contain one, not even in quotes.
        size_t close = format.find('}', j + 1);
        if (close == std::string_view::npos) return false;
        spec = format.substr(j + 1, close - j - 1);
        j = close;
    }
    if (j >= format.size() || format[j] != '}') return false;
    i = j + 1;
    return true;
}

} // namespace

std::string FormatArgs(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    if (format.size() > 15) out.reserve(format.size() + 16);  // short texts stay in the string itself
    for (size_t i = 0; i < format.size();) {
        char c = format[i];
        // Doubled braces are tested first, so "{{0}}" prints {0} instead of being read as an item.
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            out += c;
            i += 2;
            continue;
        }
        if (c == '}') {
            Log::Warning("[NumberFormat] unmatched '}' in \"" + std::string(format) + "\"");
            out += c;
            ++i;
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        size_t start = i;
        int index = 0, width = 0;
        std::string_view spec;
        if (!ParseItem(format, i, index, width, spec) || index >= static_cast<int>(args.size())) {
            // Searches from `start`, because `i` has already moved on when the item parsed but its
            // index was too large. The raw text is copied out and scanning resumes after it.
            size_t close = format.find('}', start);
            size_t end = close == std::string_view::npos ? format.size() : close + 1;
            Log::Warning("[NumberFormat] bad item \"" + std::string(format.substr(start, end - start)) +
                         "\" in \"" + std::string(format) + "\" with " + std::to_string(args.size()) +
                         " argument(s)");
            out.append(format.substr(start, end - start));
            i = end;
            continue;
        }
        std::string text = args[index].ToString(spec);
        size_t pad = static_cast<size_t>(std::abs(width));
        // Width counts characters; count UTF-8 lead bytes only.
        size_t length = std::count_if(text.begin(), text.end(), [](char ch) { return (ch & 0xC0) != 0x80; });
        // 42 under {0,5} gets three spaces in front, and under {0,-5} three behind; text wider
        // than the width is never cut.
        if (width > 0 && length < pad) out.append(pad - length, ' ');
        out += text;
        if (width < 0 && length < pad) out.append(pad - length, ' ');
    }
    return out;
}

} // namespace engine
