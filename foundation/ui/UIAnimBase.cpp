/*
 * Runs a pop-in as one 0 to 1 progress that drives scale and position together. Awake records the
 * resting place, PreAnimIn moves the element away from it, and AnimIn travels back from wherever
 * the element then stands, so PreAnimIn has to come first. The progress is tied to the rectangle,
 * which is how OnDisable and PreAnimIn find it and complete it early.
 */
#include "foundation/ui/UIAnimBase.h"

#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

using namespace engine;

void UIAnimBase::Awake() {
    if (!rectTransform) rectTransform = RectTransform::Of(transform());
    Vector3 p = transform()->localPosition();
    orginPos = Vector2(p.x, p.y);
}

void UIAnimBase::OnDisable() {
    if (RectTransform* rt = rectTransform.get()) DOComplete(rt);
}

void UIAnimBase::PreAnimIn() {
    RectTransform* rt = rectTransform.get();
    if (!rt) return;
    // Completing comes before the move: the old pop-in's last step puts the element in place at
    // scale 1 and would undo the offset if it ran later.
    DOComplete(rt);
    Vector2 p = orginPos + offsetIn;
    rt->SetLocalPosition(Vector3(p.x, p.y, 0));
    // Without the fade the element keeps its size and only slides.
    if (useFade) rt->SetLocalScale(Vector3(0.0f));
}

Tween RunPopInProgress(RectTransform* rt, float duration, float delay, Ease ease, std::function<void(float)> onValue,
                       std::function<void()> onDone) {
    return Tween::Value(0, 1, duration, std::move(onValue))
        .SetDelay(delay)
        .SetEase(ease)
        .SetUpdate(TweenUpdate::Unscaled)
        .SetTarget(rt)
        .OnComplete(std::move(onDone));
}

void UIAnimBase::AnimIn(std::function<void()> onComplete) {
    RectTransform* rt = rectTransform.get();
    if (!rt) {
        // Without a rectangle there is nothing to animate, but a caller waiting for the end still
        // gets its call.
        if (onComplete) onComplete();
        return;
    }
    Vector3 start = rt->localPosition();
    Vector2 p0(start.x, start.y);
    Ref<RectTransform> target(rt);
    Ref<UIAnimBase> self(this);
    RunPopInProgress(
        rt, timeIn, delayIn, easeIn,
        [target, self, p0](float v) {
            RectTransform* t = target.get();
            UIAnimBase* a = self.get();
            if (!t || !a) return;
            if (a->useFade) t->SetLocalScale(Vector3(v));
            // With a place at x 10 and a start at 50, v 0.25 gives 40, and an overshooting v of
            // 1.1 is held at 10.
            Vector2 p = p0 + (a->orginPos - p0) * std::clamp(v, 0.0f, 1.0f);
            t->SetLocalPosition(Vector3(p.x, p.y, 0));
        },
        [target, self, onComplete = std::move(onComplete)] {
            if (RectTransform* t = target.get(); t && self) {
                t->SetLocalScale(Vector3(1.0f));
                t->SetLocalPosition(Vector3(self->orginPos.x, self->orginPos.y, 0));
            }
            if (onComplete) onComplete();
        });
}
