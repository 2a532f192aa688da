#pragma once
// Base of every full screen and popup on the one UI canvas. A popup shows by sliding its
// rectangle in from a screen edge (to anchored position 0,0) or, when it has a fade group,
// by fading the group in where it was placed; it hides the same way and then deactivates
// its object. Motion runs in unscaled time, so screens work while the game is paused.
//
// Callbacks of one show: actionOnShowStart and onShowStart when the entry starts (after
// its delay), actionOnShowCompleted, onShowCompleted and _OnShowCompleted when it ends.
// The hide continuation given to Show runs once, when the next hide ends, before that
// hide's own onCompleted. A new Show or Hide first finishes the motion still running, so
// its callbacks run exactly once and in order; a popup shown again while (or from the end
// of) its hide stays shown. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/ui/UiEvent.h"
#include "foundation/ui/MoveDirection.h"
#include "foundation/ui/UIAnimType.h"

#include <functional>
#include <vector>

namespace engine {
class Button;
}

namespace engine {
class CanvasGroup;
class RectTransform;
} // namespace engine

class popupBase : public engine::Component {
public:
    using Callback = std::function<void()>;

    engine::UiEvent<> onHideCompleted;
    engine::Ref<engine::RectTransform> rectTransform;  // taken at creation
    engine::Ref<engine::CanvasGroup> canvasGroup;      // set: the popup fades; unset: it slides
    Callback actionOnHideCompleted;                     // given by the last Show, run by the next hide

    UIAnimType animationIn = UIAnimType::SlideIn;
    engine::Ease easeIn = engine::Ease::OutCubic;
    MoveDirection positionStart = MoveDirection::BottomScreenEdge;
    float timeAnimationIn = 0.4f;  // s
    float timeDelayIn = 0;         // s
    engine::UiEvent<> onShowStart;
    engine::UiEvent<> onShowCompleted;

    UIAnimType animationOut = UIAnimType::SlideOut;
    engine::Ease easeOut = engine::Ease::InCubic;
    MoveDirection positionOut = MoveDirection::BottomScreenEdge;
    float timeAnimationOut = 1;  // s
    float timeDelayOut = 0;      // s

    bool isShow = false;
    // The buttons Esc presses while this popup is on top: the first one that is shown and
    // interactable (a screen may have one per mode). None: Esc leaves the popup alone.
    std::vector<engine::Ref<engine::Button>> backButtons;

    // Creation hook: a derived class that overrides it calls this first.
    void Awake() override;
    void OnEnable() override {}
    void OnDisable() override {}

    // Any argument may be empty.
    void Show(Callback actionOnShowStart = nullptr, Callback actionOnShowCompleted = nullptr,
              Callback actionOnHideCompleted = nullptr);
    void Hide(Callback onCompleted = nullptr);

protected:
    // After the show-completed callbacks.
    virtual void _OnShowCompleted() {}
    // First thing of every Hide.
    virtual void _OnHideStart() {}

private:
    // Takes the rectangle and makes sure a fading popup has its fade group. Show and
    // Hide call it too: a popup built inactive has not been created when first shown.
    void Setup();
    // Finishes the running entry or exit at once (its callbacks run).
    void FinishMotion();

    // Counts shows, so that a hide ending after a newer show leaves the popup active.
    unsigned showCount_ = 0;
};
