/*
 * Turns text into numbers in two parsers that first trim blanks with the same helper, then accept
 * the remaining text only if all of it is a number. The output is written only on success, so a
 * value the caller put there beforehand survives a refusal.
 */
#include "foundation/data/NumberParse.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace NumberParse {
namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

} // namespace

bool TryParseInt32(std::string_view text, int& out) {
    std::string_view s = TrimBlanks(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return false;
    int64_t value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
        // The limit is 2147483648, one above the int32 maximum, so that "-2147483648" reaches the
        // signed range test below. Stopping here also keeps the int64 from overflowing, however
        // many digits follow.
        if (value > int64_t{INT32_MAX} + 1) return false;
    }
    if (negative) value = -value;
    if (value > INT32_MAX || value < INT32_MIN) return false;
    out = static_cast<int>(value);
    return true;
}

bool TryParseFiniteFloat(std::string_view text, float& out) {
    std::string_view s = TrimBlanks(text);
    // from_chars takes no '+'; a second sign after it must still fail.
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && (s.front() == '-' || s.front() == '+')) return false;
    }
    if (s.empty()) return false;
    double value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    // Parsing stops at the first character that does not fit, so "1.5x" yields 1.5 but is refused
    // for its leftover.
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    float f = static_cast<float>(value);
    if (!std::isfinite(f)) return false;
    out = f;
    return true;
}

} // namespace NumberParse
