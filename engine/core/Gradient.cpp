/*
 * Evaluates a colour ramp by sampling two separate key tracks and joining them: the colour track
 * gives the whole colour, then the alpha track overwrites its alpha. Both go through Sample, whose
 * binary search relies on the order SetKeys establishes.
 */
#include "engine/core/Gradient.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Value of a key track at t; `read` takes a key's value and `mix` blends two of them.
template <class Key, class V, class Read, class Mix>
V Sample(const std::vector<Key>& keys, float t, GradientMode mode, V empty, Read read, Mix mix) {
    if (keys.empty()) return empty;
    if (t <= keys.front().time) return read(keys.front());
    if (t >= keys.back().time) return read(keys.back());
    // t lies strictly between the first and last times here, so the search lands past the first
    // key and next - 1 is valid. Keys at 0 and 0.5 with t = 0.125 blend with share 0.25.
    auto next = std::lower_bound(keys.begin(), keys.end(), t, [](const Key& k, float v) { return k.time < v; });
    if (mode == GradientMode::Fixed || next->time == t) return read(*next);
    const Key& a = *(next - 1);
    float span = next->time - a.time;
    return mix(read(a), read(*next), span > 0.0f ? (t - a.time) / span : 1.0f);
}

} // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
                   GradientMode m)
    : mode(m) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
    // Stable, so keys sharing a time keep the order they were given in.
    std::stable_sort(colorKeys.begin(), colorKeys.end(), byTime);
    std::stable_sort(alphaKeys.begin(), alphaKeys.end(), byTime);
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
}

Color Gradient::Evaluate(float time) const {
    // NaN would pass through clamp and fail both end tests in Sample, leaving next at the first
    // key with nothing before it.
    float t = std::isnan(time) ? 0.0f : std::clamp(time, 0.0f, 1.0f);
    Color c = Sample(
        colorKeys_, t, mode, Color::white, [](const GradientColorKey& k) { return k.color; },
        [](const Color& a, const Color& b, float s) { return Color::Lerp(a, b, s); });
    c.a = Sample(
        alphaKeys_, t, mode, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; },
        [](float a, float b, float s) { return a + (b - a) * s; });
    return c;
}

} // namespace engine
