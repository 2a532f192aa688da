/*
 * Turns a tween's linear progress into eased progress with closed formulas that keep no state
 * between calls. EaseValue settles both ends first, then picks the formula by curve; elastic,
 * bounce and flash curves go through the helpers above it. Its two extra numbers change meaning
 * with the curve. Names and enum values are tied together by position in one table, which ToString
 * indexes and ParseEase searches.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;

// Four parabolas of the same steepness, each reaching 1 where the next begins. Each later arc is
// centred between its cuts and lifted so that its edges touch 1. For t = 0.5 the second arc
// applies: t becomes about -0.045 and the result is 0.0156 + 0.75 = 0.7656.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float InElastic(float t, float amplitude, float period) {
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    float p = period > 0.0f ? period : 0.3f;
    float a = std::max(amplitude, 1.0f);
    // This phase shift makes a * sin(asin(1 / a)) equal 1 at t = 1, so the wave meets its end
    // whatever the amplitude. asin takes at most 1, which is why a is raised to 1 first.
    float s = p / (2 * kPi) * std::asin(1.0f / a);
    t -= 1.0f;
    return -(a * std::pow(2.0f, 10 * t) * std::sin((t - s) * (2 * kPi) / p));
}

float OutElastic(float t, float amplitude, float period) {
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    float p = period > 0.0f ? period : 0.3f;
    float a = std::max(amplitude, 1.0f);
    float s = p / (2 * kPi) * std::asin(1.0f / a);
    return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * (2 * kPi) / p) + 1.0f;
}

float InOutElastic(float t, float amplitude, float period) {
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    float p = period > 0.0f ? period : 0.45f;
    float a = std::max(amplitude, 1.0f);
    float s = p / (2 * kPi) * std::asin(1.0f / a);
    // Maps t to -1..1: the wave grows before 0 and fades after it, and both halves give 0.5 at the
    // middle.
    t = t * 2 - 1;
    if (t < 0) return -0.5f * (a * std::pow(2.0f, 10 * t) * std::sin((t - s) * (2 * kPi) / p));
    return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * (2 * kPi) / p) * 0.5f + 1.0f;
}

// One swing of a flash, shaped by the variant.
float FlashShape(Ease ease, float u) {
    switch (ease) {
    case Ease::InFlash: return u * u;
    case Ease::OutFlash: return u * (2 - u);
    case Ease::InOutFlash: return u < 0.5f ? 2 * u * u : 1 - 2 * (1 - u) * (1 - u);
    default: return u;
    }
}

// An overshoot of 1.70158 gives 2 arrivals and 3 swings: up, down, up. At t = 0.5, x is 1.5, so
// swing 1 is half done. With damping -0.5 it falls from 1 towards 0.5, and a plain Flash gives
// 0.75 there.
float FlashValue(Ease ease, float t, float overshoot, float damping) {
    int arrivals = std::max(1, static_cast<int>(std::lround(overshoot)));
    int steps = arrivals * 2 - 1;  // odd: the last swing arrives at the end
    float x = t * steps;
    // Just below t = 1 the product can round up to steps; the cap keeps it in the last swing.
    int k = std::min(static_cast<int>(x), steps - 1);
    float u = x - k;
    float keep = std::clamp(1.0f + damping, 0.0f, 1.0f);
    auto amp = [&](int swing) { return std::pow(keep, static_cast<float>(swing)); };
    float s = FlashShape(ease, u);
    if (k % 2 == 0) {
        // A rise begins at the height where the fall before it ended, so the swings join without a
        // jump.
        float low = k == 0 ? 0.0f : 1.0f - amp(k / 2);
        return low + (1.0f - low) * s;
    }
    return 1.0f - amp((k + 1) / 2) * s;
}

// Entries must stand in the order of the Ease enum, because the enum value is the index: InQuad is
// 5.
constexpr std::array<std::string_view, 37> kNames = {
    "Unset",     "Linear",     "InSine",      "OutSine",    "InOutSine",  "InQuad",      "OutQuad",
    "InOutQuad", "InCubic",    "OutCubic",    "InOutCubic", "InQuart",    "OutQuart",    "InOutQuart",
    "InQuint",   "OutQuint",   "InOutQuint",  "InExpo",     "OutExpo",    "InOutExpo",   "InCirc",
    "OutCirc",   "InOutCirc",  "InBack",      "OutBack",    "InOutBack",  "InElastic",   "OutElastic",
    "InOutElastic", "InBounce", "OutBounce",  "InOutBounce", "Flash",     "InFlash",     "OutFlash",
    "InOutFlash", ""};

} // namespace

float EaseValue(Ease ease, float t, float overshoot, float period) {
    if (!(t > 0.0f)) return 0.0f;  // also NaN
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
    // SetEase swaps Unset for the manager's default, so only a direct call with Unset gets OutQuad
    // here.
    case Ease::Unset:
    case Ease::OutQuad: return t * (2 - t);
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1);
    case Ease::InQuad: return t * t;
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
        float f = t - 1;
        return f * f * f + 1;
    }
    case Ease::InOutCubic: {
        if (t < 0.5f) return 4 * t * t * t;
        float f = 2 * t - 2;
        return 0.5f * f * f * f + 1;
    }
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: {
        float f = t - 1;
        return 1 - f * f * f * f;
    }
    case Ease::InOutQuart: {
        if (t < 0.5f) return 8 * t * t * t * t;
        float f = t - 1;
        return 1 - 8 * f * f * f * f;
    }
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: {
        float f = t - 1;
        return f * f * f * f * f + 1;
    }
    case Ease::InOutQuint: {
        if (t < 0.5f) return 16 * t * t * t * t * t;
        float f = 2 * t - 2;
        return 0.5f * f * f * f * f * f + 1;
    }
    // The exponentials are shifted and scaled so they meet 0 and 1 exactly.
    case Ease::InExpo: return (std::pow(2.0f, 10 * (t - 1)) - 0.0009765625f) / (1 - 0.0009765625f);
    case Ease::OutExpo: return (1 - std::pow(2.0f, -10 * t)) / (1 - 0.0009765625f);
    case Ease::InOutExpo:
        return t < 0.5f ? EaseValue(Ease::InExpo, 2 * t) * 0.5f : 0.5f + EaseValue(Ease::OutExpo, 2 * t - 1) * 0.5f;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: {
        float f = t - 1;
        return std::sqrt(1 - f * f);
    }
    case Ease::InOutCirc: {
        if (t < 0.5f) return 0.5f * (1 - std::sqrt(1 - 4 * t * t));
        float f = 2 * t - 2;
        return 0.5f * (std::sqrt(1 - f * f) + 1);
    }
    // Negative until t passes overshoot / (overshoot + 1), about 0.63 by default: t = 0.5 gives
    // about -0.088.
    case Ease::InBack: return t * t * ((overshoot + 1) * t - overshoot);
    case Ease::OutBack: {
        float f = t - 1;
        return f * f * ((overshoot + 1) * f + overshoot) + 1;
    }
    case Ease::InOutBack: {
        float s = overshoot * 1.525f;
        float f = t * 2;
        if (f < 1) return 0.5f * (f * f * ((s + 1) * f - s));
        f -= 2;
        return 0.5f * (f * f * ((s + 1) * f + s) + 2);
    }
    case Ease::InElastic: return InElastic(t, overshoot, period);
    case Ease::OutElastic: return OutElastic(t, overshoot, period);
    case Ease::InOutElastic: return InOutElastic(t, overshoot, period);
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) * 0.5f : OutBounce(2 * t - 1) * 0.5f + 0.5f;
    case Ease::Flash:
    case Ease::InFlash:
    case Ease::OutFlash:
    case Ease::InOutFlash: return FlashValue(ease, t, overshoot, period);
    }
    return t;
}

std::string_view ToString(Ease ease) {
    auto i = static_cast<size_t>(ease);
    // A negative enum value turns into a huge index, so one comparison covers both sides.
    return i < kNames.size() ? kNames[i] : std::string_view();
}

std::optional<Ease> ParseEase(std::string_view name) {
    // Stops one short of the table, so its last entry is never returned as an Ease.
    for (size_t i = 0; i + 1 < kNames.size(); ++i) {
        std::string_view n = kNames[i];
        if (n.size() != name.size()) continue;
        bool same = true;
        for (size_t c = 0; c < n.size() && same; ++c)
            same = std::tolower(static_cast<unsigned char>(n[c])) == std::tolower(static_cast<unsigned char>(name[c]));
        if (same) return static_cast<Ease>(i);
    }
    return std::nullopt;
}

} // namespace engine
