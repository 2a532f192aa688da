#pragma once
// Easing curves: map the linear progress t (0..1) of a tween to its eased progress.
// Every curve starts at exactly 0 and ends at exactly 1, so a tween's end value is
// reached exactly; Back and Elastic overshoot in between. Pure functions, any thread.
#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
    Unset,  // use TweenManager::defaultEase (OutQuad unless changed)
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
    // Flashes: the value swings to the end, back and to the end again, round(overshoot)
    // times to the end in all (at least once); `period` in -1..0 damps the swings back
    // (0 full swings, -1 none). In/Out/InOut shape each swing. They finish on the end.
    Flash, InFlash, OutFlash, InOutFlash,
};

// Back overshoot amount and Elastic amplitude, and the Elastic period, used when a tween
// does not set its own.
inline constexpr float kDefaultOvershoot = 1.70158f;
inline constexpr float kDefaultElasticPeriod = 0.0f;  // 0: the curve's own (0.3, or 0.45 in-out)

// Eased progress for t in 0..1 (t outside is clamped). For Back `overshoot` is the
// overshoot; for Elastic it is the amplitude (values below 1 read as 1) and `period` the
// period; for the flashes it is the flash count and `period` the damping.
float EaseValue(Ease ease, float t, float overshoot = kDefaultOvershoot, float period = kDefaultElasticPeriod);

std::string_view ToString(Ease ease);
// The name as ToString spells it, case-insensitive; empty for an unknown name.
std::optional<Ease> ParseEase(std::string_view name);

} // namespace engine
