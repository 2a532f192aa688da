/*
 * Shows or hides a tip by its condition and repeats the pop-in through a looping delayed call,
 * which OnDisable ends by its id.
 */
#include "foundation/ui/UIToolTip.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "foundation/ui/UIAnimBase.h"

using namespace engine;

void UIToolTip::Start() {
    anim = GetComponent<UIAnimBase>();
    toolTipId = ++toolTipIndex;
}

void UIToolTip::OnEnable() {
    if (checkWhenEnable) ShowToolTip();
    if (!anim) return;
    PopIn();
    // Clears a loop left under this id, so two never run together.
    TweenManager::Kill(RepeatId());
    Ref<UIToolTip> self(this);
    Tween::DelayedCall(
        kRepeatSeconds,
        [self] {
            if (UIToolTip* t = self.get()) t->PopIn();
        },
        true)
        .SetLoops(-1)
        .SetId(RepeatId())
        .SetTarget(this);
}

void UIToolTip::OnDisable() { TweenManager::Kill(RepeatId()); }

void UIToolTip::PopIn() {
    if (UIAnimBase* a = anim.get()) {
        a->PreAnimIn();
        a->AnimIn(nullptr);
    }
}

void UIToolTip::ShowToolTip() {
    // The result is applied both ways: a false condition hides a tip already showing.
    if (GameObject* tip = toolTip.get()) tip->SetActive(activeEvent.Invoke());
}
