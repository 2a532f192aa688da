#pragma once
// A shrink-in any popup element may carry: PreAnim puts the element at startPos and
// startScale (large); ExcuteAnim brings it to its place at scale 1 in timeIn seconds of
// unscaled time, with an in-elastic snap by default. Becoming inactive completes the
// running shrink-in (OnDisable is the hook a subclass overrides, calling this one).
// Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

#include <functional>

namespace engine {
class RectTransform;
}

class UIScaleAnimBase : public engine::Component {
public:
    float startScale = 10;
    engine::Ease easeIn = engine::Ease::InElastic;
    float timeIn = 0.2f;  // s
    engine::Vector2 startPos{0.0f, 0.0f};  // anchored position
    float delayIn = 0;  // s
    engine::Vector2 orginPos{0.0f, 0.0f};  // the element's anchored position at creation
    engine::Ref<engine::RectTransform> rectTransform;

    void Awake() override;
    void OnDisable() override;

    void PreAnim();
    void ExcuteAnim(std::function<void()> onComplete);
};
