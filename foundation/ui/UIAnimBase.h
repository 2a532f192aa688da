#pragma once
// A pop-in any popup element may carry: PreAnimIn puts the element off its place (by
// offsetIn) and, with useFade, at scale 0; AnimIn slides it back and grows it in timeIn
// seconds of unscaled time, so it works while the game is paused. An overshooting ease
// overshoots the scale; the position never passes its place. Becoming inactive completes
// the running pop-in (OnDisable is the hook a subclass overrides, calling this one).
// Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

#include <functional>

namespace engine {
class RectTransform;
class Tween;
} // namespace engine

// The 0..1 progress both pop-ins run on `rt`: unscaled time, after `delay`, eased; every
// eased value goes to `onValue`, and `onDone` runs at the end (also when completed early).
engine::Tween RunPopInProgress(engine::RectTransform* rt, float duration, float delay, engine::Ease ease,
                               std::function<void(float)> onValue, std::function<void()> onDone);

class UIAnimBase : public engine::Component {
public:
    bool useFade = true;  // also grow from scale 0
    engine::Ease easeIn = engine::Ease::Linear;
    float timeIn = 0.5f;  // s
    engine::Vector2 offsetIn{1.0f, 1.0f};
    float delayIn = 0;  // s
    engine::Vector2 orginPos{0.0f, 0.0f};  // the element's local position at creation
    engine::Ref<engine::RectTransform> rectTransform;

    void Awake() override;
    void OnDisable() override;

    void PreAnimIn();
    void AnimIn(std::function<void()> onComplete);
};
