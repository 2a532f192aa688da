#pragma once
// A colour ramp over 0..1 from colour keys and alpha keys kept apart, as the familiar
// editor authors them. Outside the keys the end keys hold; no colour keys reads white,
// no alpha keys reads opaque. A plain value; not synchronised.
#include "engine/core/Color.h"

#include <vector>

namespace engine {

struct GradientColorKey {
    Color color;  // alpha ignored
    float time = 0.0f;  // 0..1
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;  // 0..1
};

enum class GradientMode {
    Blend,  // linear between keys
    Fixed,  // each key's value holds from the previous key up to its own time
};

class Gradient {
public:
    Gradient() = default;
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
             GradientMode mode = GradientMode::Blend);

    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    Color Evaluate(float time) const;  // time clamped to 0..1

    const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }
    GradientMode mode = GradientMode::Blend;

private:
    std::vector<GradientColorKey> colorKeys_;  // sorted by time
    std::vector<GradientAlphaKey> alphaKeys_;  // sorted by time
};

} // namespace engine
