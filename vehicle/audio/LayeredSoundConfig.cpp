#include "vehicle/audio/LayeredSoundConfig.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace {

// Straight lines between the points, flat outside them.
engine::AnimationCurve Polyline(std::initializer_list<std::pair<float, float>> points) {
    std::vector<std::pair<float, float>> p(points);
    std::vector<engine::Keyframe> keys;
    for (size_t i = 0; i < p.size(); ++i) {
        float in = i > 0 ? (p[i].second - p[i - 1].second) / (p[i].first - p[i - 1].first) : 0.0f;
        float out = i + 1 < p.size() ? (p[i + 1].second - p[i].second) / (p[i + 1].first - p[i].first) : 0.0f;
        keys.push_back({p[i].first, p[i].second, in, out});
    }
    return engine::AnimationCurve(std::move(keys));
}

// The layers are rendered at fixed engine speeds; heard at rpm they play at pitch
// rpm / refRpm, here over the ratio of a 6000 rpm engine, across the band's audible range.
constexpr float kRatioRpm = 6000;
engine::AnimationCurve PitchLine(float refRpm, float from, float to) {
    return Polyline({{from, from * kRatioRpm / refRpm}, {to, to * kRatioRpm / refRpm}});
}

} // namespace

LayeredSoundConfig LayeredSoundConfig::StandardCurves() {
    // At idle the ratio is 0.1; gears two and up run over about 0.42..0.83 and only the
    // top gear reaches 1. Where two bands overlap, the rising one is full before the
    // falling one is half gone, so the sum never dips (it swells by 1 dB at most).
    LayeredSoundConfig c;
    c.idleVolCurve = Polyline({{0, 1}, {0.1533f, 1}, {0.22f, 0}});
    c.idlePitchCurve = PitchLine(900, 0.05f, 0.22f);
    c.lowVolCurve = Polyline({{0.12f, 0}, {0.1867f, 1}, {0.44f, 1}, {0.52f, 0}});
    c.lowPitchCurve = PitchLine(2000, 0.12f, 0.52f);
    c.medVolCurve = Polyline({{0.4f, 0}, {0.48f, 1}, {0.72f, 1}, {0.8f, 0}});
    c.medPitchCurve = PitchLine(3500, 0.4f, 0.8f);
    c.highVolCurve = Polyline({{0.68f, 0}, {0.76f, 1}, {1, 1}});
    c.highPitchCurve = PitchLine(5500, 0.68f, 1);
    c.maxRPMVolCurve = Polyline({{0.93f, 0}, {0.98f, 1}, {1, 1}});
    c.reversingVolCurve = Polyline({{0, 0}, {0.02f, 1}, {1, 1}});
    c.reversingPitchCurve = Polyline({{0, 0.8f}, {0.3f, 1.4f}, {1, 1.6f}});
    return c;
}

std::shared_ptr<LayeredSoundConfig> LayeredSoundConfig::ForProfile(std::string_view profile) {
    auto c = std::make_shared<LayeredSoundConfig>(StandardCurves());
    c->exterior = CarSoundDataAssets::Load(profile, false);
    c->interior = CarSoundDataAssets::Load(profile, true);
    return c;
}
