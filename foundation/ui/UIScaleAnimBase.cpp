/*
 * Plays an element's entry in two steps: PreAnim sets the starting pose, then ExcuteAnim tweens
 * from wherever the element stands to orginPos. Awake has to record orginPos before PreAnim
 * overwrites the position.
 */
#include "foundation/ui/UIScaleAnimBase.h"

#include "foundation/ui/UIAnimBase.h"

#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

using namespace engine;

void UIScaleAnimBase::Awake() {
    if (!rectTransform) rectTransform = RectTransform::Of(transform());
    if (RectTransform* rt = rectTransform.get()) orginPos = rt->anchoredPosition();
}

void UIScaleAnimBase::OnDisable() {
    if (RectTransform* rt = rectTransform.get()) DOComplete(rt);
}

void UIScaleAnimBase::PreAnim() {
    RectTransform* rt = rectTransform.get();
    if (!rt) return;
    // A running tween is ended first; ended later, its final pose would overwrite the starting
    // one.
    DOComplete(rt);
    rt->SetAnchoredPosition(startPos);
    rt->SetLocalScale(Vector3(startScale));
}

void UIScaleAnimBase::ExcuteAnim(std::function<void()> onComplete) {
    RectTransform* rt = rectTransform.get();
    if (!rt) {
        // With nothing to animate the callback still runs, so a chain waiting on it continues.
        if (onComplete) onComplete();
        return;
    }
    Vector2 p0 = rt->anchoredPosition();
    Ref<RectTransform> target(rt);
    Ref<UIScaleAnimBase> self(this);
    RunPopInProgress(
        rt, timeIn, delayIn, easeIn,
        [target, self, p0](float v) {
            RectTransform* t = target.get();
            UIScaleAnimBase* a = self.get();
            if (!t || !a) return;
            // Elastic easing leaves the 0 to 1 range, and the clamp cuts that off. With startScale
            // 10, c = 0.5 gives 10 - 9 * 0.5 = 5.5.
            float c = std::clamp(v, 0.0f, 1.0f);
            t->SetLocalScale(Vector3(a->startScale + (1 - a->startScale) * c));
            t->SetAnchoredPosition(p0 + (a->orginPos - p0) * c);
        },
        [target, self, onComplete = std::move(onComplete)] {
            if (RectTransform* t = target.get(); t && self) {
                t->SetLocalScale(Vector3(1.0f));
                t->SetAnchoredPosition(self->orginPos);
            }
            if (onComplete) onComplete();
        });
}
