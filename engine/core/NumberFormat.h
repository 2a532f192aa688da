#pragma once
// Composite and numeric formatting with the rules the game's texts were written for:
// "{0}", "{0:0.0}", "{0:00}", "{1,5}", custom patterns ("0", "#", ".", ",", "%",
// quoted literals) and the standard ones F, N, D, G with an optional precision.
//
// Numbers round half away from zero on their decimal digits (2.5 -> "3", 0.05 with
// "0.0" -> "0.1"), never on the binary value as printf does. A float is taken at 7
// significant digits and a double at 15 before a pattern is applied; the plain "{0}"
// of a float or double is its shortest round-trip text. NaN shows "NaN", infinities
// "∞" / "-∞"; a value that rounds to zero shows no minus sign. The culture is fixed:
// '.' decimal point, ',' thousands. A malformed format never throws: the bad item is
// copied as written and a warning "[NumberFormat] ..." is logged. Any thread.
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// One argument of a composite format; built implicitly by Format.
class FormatArg {
public:
    enum class Kind { Int, UInt, Float, Double, Bool, String };

    template <std::signed_integral T>
        requires(!std::same_as<T, char>)
    FormatArg(T v) : kind_(Kind::Int), int_(v) {}
    template <std::unsigned_integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    FormatArg(T v) : kind_(Kind::UInt), uint_(v) {}
    FormatArg(bool v) : kind_(Kind::Bool), uint_(v ? 1 : 0) {}
    FormatArg(float v) : kind_(Kind::Float), real_(v) {}  // exact: the 7-digit rule still applies
    FormatArg(double v) : kind_(Kind::Double), real_(v) {}
    FormatArg(char c) : kind_(Kind::String), char_(c), text_(&char_, 1) {}
    FormatArg(const char* s) : kind_(Kind::String), text_(s ? s : "") {}
    FormatArg(std::string_view s) : kind_(Kind::String), text_(s) {}
    FormatArg(const std::string& s) : kind_(Kind::String), text_(s) {}
    // Lives only inside one Format call; text_ may point into the object itself.
    FormatArg(const FormatArg&) = delete;
    FormatArg& operator=(const FormatArg&) = delete;

    // The argument with a format spec ("" for the default).
    std::string ToString(std::string_view spec) const;

private:
    Kind kind_;
    int64_t int_ = 0;
    uint64_t uint_ = 0;
    double real_ = 0.0;
    char char_ = 0;
    std::string_view text_;
};

std::string FormatArgs(std::string_view format, std::span<const FormatArg> args);

// Format("{0:00}:{1:00}", minutes, seconds)
template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return FormatArgs(format, {});
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return FormatArgs(format, list);
    }
}

// value.ToString(spec) for one number.
std::string FormatNumber(int64_t value, std::string_view spec = {});
std::string FormatNumber(uint64_t value, std::string_view spec = {});
std::string FormatNumber(int value, std::string_view spec = {});
std::string FormatNumber(float value, std::string_view spec = {});
std::string FormatNumber(double value, std::string_view spec = {});

} // namespace engine
