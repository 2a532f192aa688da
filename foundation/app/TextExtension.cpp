/*
 * Animates a number on a label as a chain of three tweens: the count, a scale up to 1.1 and a
 * scale back to 1. Each link starts the next from its OnComplete, and the last one calls the
 * action. The lambdas outlive the call, so they hold the label through a Ref and check it before
 * use.
 */
#include "foundation/app/TextExtension.h"

#include "engine/core/NumberFormat.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"

#include <memory>

using namespace engine;

// Takes the duration before the two values, the other overload after them; all are floats, so a
// mix-up still compiles.
void TextExtension::DONumber(Text* target, float _duration, float startValue, float endValue,
                             std::function<void()> actionOnDone) {
    DONumber(target, startValue, endValue, _duration, "#0", std::move(actionOnDone));
}

void TextExtension::DONumber(Text* target, float startValue, float endValue, float duration, const std::string& format,
                             std::function<void()> actionOnDone) {
    if (!target) return;
    std::string pattern = "{0:" + format + "}";
    if (!target->gameObject()->activeInHierarchy()) {
        target->SetText(Format(pattern, endValue));
        if (actionOnDone) actionOnDone();
        return;
    }
    // The earlier count jumps to its end and runs its whole chain (the pop starts its
    // second half when the first completes, hence the loop; the chain has three links).
    TweenManager::Complete(TweenId(target));
    // The pop runs on the transform, so both targets are completed; a pass that finds nothing ends
    // the loop.
    for (int i = 0; i < 4; ++i)
        if (TweenManager::CompleteTarget(target) + TweenManager::CompleteTarget(target->transform()) == 0) break;
    // Shared, because the getter and setter both use it after this function has returned.
    auto value = std::make_shared<float>(startValue);
    Ref<Text> label(target);
    Tween::To([value] { return *value; },
              [value, label, pattern](float v) {
                  *value = v;
                  if (Text* t = label.get()) t->SetText(Format(pattern, v));
              },
              endValue, duration)
        .SetId(TweenId(target))
        .SetTarget(target)
        .OnComplete([label, action = std::move(actionOnDone)] {
            Text* t = label.get();
            // A label destroyed during the count skips the pop but still runs the action, so the
            // caller's flow goes on.
            if (!t) {
                if (action) action();
                return;
            }
            DOScale(t->transform(), Vector3(1.1f), 0.125f)
                .SetEase(Ease::InCubic)
                .OnComplete([label, action] {
                    Text* t2 = label.get();
                    if (!t2) {
                        if (action) action();
                        return;
                    }
                    DOScale(t2->transform(), Vector3(1.0f), 0.25f).SetEase(Ease::OutCubic).OnComplete([action] {
                        if (action) action();
                    });
                });
        });
}
