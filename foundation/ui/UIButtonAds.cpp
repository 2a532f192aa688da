/*
 * Loops a rocking and pulsing sequence while the button is enabled. Start finds the rectangle,
 * OnEnable resets the pose and starts the loop, and OnDisable stops both the loop and the punch it
 * was waiting for.
 */
#include "foundation/ui/UIButtonAds.h"

#include "engine/tween/TransformTweens.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

void UIButtonAds::Start() { rectTransform = RectTransform::Of(transform()); }

void UIButtonAds::OnEnable() {
    RectTransform* rt = rectTransform.get();
    if (!rt) return;
    // A punch killed halfway leaves the button tilted or enlarged, so it returns to rest before a
    // new loop begins.
    rt->SetLocalScale(Vector3(1.0f));
    rt->SetLocalRotation(Quat::Identity());
    DOKill(rt);
    StopSequence(loop_);
    isActive = true;
    loop_ = StartSequence(Loop());
}

void UIButtonAds::OnDisable() {
    if (RectTransform* rt = rectTransform.get()) DOKill(rt);
    isActive = false;
    StopSequence(loop_);
}

Sequence UIButtonAds::Loop() {
    Tween punch;
    auto punching = [&punch] { return punch.IsActive(); };
    do {
        // Read once per cycle, so a change counts from the next one. The shares add up to 1: for 2
        // s, wait 0.6, rock 0.2, wait 0.2, rock 0.2, wait 0.4, pulse 0.4.
        const float d = highlightDuration;
        if (!rectTransform) co_return;
        co_await Wait(0.3f * d);
        // Looked up again after the wait, as the rectangle may have been destroyed meanwhile.
        RectTransform* rt = rectTransform.get();
        if (!rt) co_return;
        punch = DOPunchRotation(rt, Vector3(0, 0, rotateAngle), 0.1f * d, 2 * strength, 1).SetEase(Ease::Linear);
        co_await WaitWhile(punching);
        co_await Wait(0.1f * d);
        if (!(rt = rectTransform.get())) co_return;
        punch = DOPunchRotation(rt, Vector3(0, 0, -rotateAngle), 0.1f * d, 2 * strength, 1).SetEase(Ease::Linear);
        co_await WaitWhile(punching);
        co_await Wait(0.2f * d);
        if (!(rt = rectTransform.get())) co_return;
        punch = DOPunchScale(rt, Vector3(scaleExtra), 0.2f * d, strength, 1);
        co_await WaitWhile(punching);
    } while (isActive);
}
