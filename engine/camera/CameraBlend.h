#pragma once
// How one virtual camera hands over to the next: a cut, or an ease over a number of
// seconds. A blend of zero seconds is a cut whatever its style.
#include <string>

namespace engine {

struct CameraBlend {
    enum class Style { Cut, EaseInOut, Linear };
    Style style = Style::EaseInOut;
    float time = 0.5f;  // s

    static CameraBlend Cut() { return {Style::Cut, 0.0f}; }
    static CameraBlend EaseInOut(float seconds) { return {Style::EaseInOut, seconds}; }
    bool isCut() const { return style == Style::Cut || !(time > 0.0f); }
    // Weight of the incoming camera after `elapsed` seconds, 0..1.
    float Weight(float elapsed) const;
};

// A blend for one transition; "*" stands for any state on that side.
struct CameraBlendRule {
    std::string from;
    std::string to;
    CameraBlend blend;
};

} // namespace engine
