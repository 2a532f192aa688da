/*
 * A plain value of four floats whose arithmetic treats alpha like the other components and never
 * clamps. Its operations are constexpr, so colours can be mixed or parsed at compile time.
 */
#pragma once
// Linear RGBA colour, components nominally 0..1 (not clamped: HDR tints go above 1).
#include <cstdint>
#include <string_view>

namespace engine {

struct Color {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    // Only declared here, because the class is still incomplete at this point; the constexpr
    // definitions follow below it.
    static const Color white, black, red, green, blue, yellow, cyan, magenta, gray, grey, clear;

    // t is clamped to [0, 1].
    static constexpr Color Lerp(const Color& x, const Color& y, float t) {
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        return LerpUnclamped(x, y, t);
    }
    // A t outside 0..1 extrapolates: from 0.2 to 0.6 with t = 1.5 gives 0.8.
    static constexpr Color LerpUnclamped(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }

    // "#RRGGBB" or "#RRGGBBAA" (hex digits of either case); false and `out` untouched
    // for anything else.
    static constexpr bool FromHex(std::string_view text, Color& out) {
        // The length is tested first, so text[0] is not read from an empty view.
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
        // Alpha starts at 1 for the six-digit form, which never reaches c[3].
        float c[4] = {0, 0, 0, 1};
        // Digit pairs start at index 1: seven characters give three rounds, nine give four.
        for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
            int hi = HexDigit(text[1 + i * 2]), lo = HexDigit(text[2 + i * 2]);
            if (hi < 0 || lo < 0) return false;
            // "80" becomes 8 * 16 + 0 = 128, which is about 0.502.
            c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        // Written only once every digit has parsed, so a failure halfway leaves `out` as it was.
        out = Color(c[0], c[1], c[2], c[3]);
        return true;
    }

    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Scaling includes alpha: white * 0.5f is also half transparent.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator/(float s) const { return {r / s, g / s, b / s, a / s}; }
    friend constexpr Color operator*(float s, const Color& c) { return c * s; }
    // Exact float comparison: "#808080" parses to 128/255 and so does not equal gray.
    constexpr bool operator==(const Color&) const = default;

private:
    static constexpr int HexDigit(char ch) {
        if (ch >= '0' && ch <= '9') return ch - '0';
        if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
        if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
        return -1;
    }
};

// inline lets every source file that includes the header share one definition of each constant.
inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
// The familiar engine's yellow is slightly warm, not pure (1, 1, 0).
inline constexpr Color Color::yellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.0f};
// Alpha is 0 here, whereas a default-constructed Color is opaque black.
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};

} // namespace engine
