/*
 * Runs a popup's entry and exit as a fade or a slide and calls the continuations around them. Show
 * and Hide complete any running motion first, so its callbacks fire before the new one begins.
 * showCount_ and actionOnHideCompleted link the two: one tells a finished hide whether the popup
 * was shown again, the other carries the caller's callback from Show to the end of Hide.
 */
#include "foundation/ui/popupBase.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "foundation/ui/UIManager.h"

using namespace engine;

void popupBase::Awake() {
    Setup();
    isShow = false;
}

// Also called by Show and Hide, since a popup built inactive may not have woken. One fading
// direction is enough to add the group, and with a group both directions fade.
void popupBase::Setup() {
    if (!rectTransform) rectTransform = RectTransform::Of(transform());
    bool fades = animationIn == UIAnimType::FadeIn || animationOut == UIAnimType::FadeOut;
    if (fades && !canvasGroup) {
        canvasGroup = GetComponent<CanvasGroup>();
        if (!canvasGroup) canvasGroup = gameObject()->AddComponent<CanvasGroup>();
    }
}

void popupBase::FinishMotion() {
    if (CanvasGroup* g = canvasGroup.get()) DOComplete(g);
    if (RectTransform* rt = rectTransform.get()) DOComplete(rt);
}

void popupBase::Show(Callback onStart, Callback onCompleted, Callback onHideCompleted) {
    Setup();
    auto& list = UIManager::PopupList;
    // Destroyed popups are dropped first; the search then keeps each popup listed once.
    std::erase_if(list, [](const Ref<popupBase>& p) { return !p; });
    if (std::none_of(list.begin(), list.end(), [this](const Ref<popupBase>& p) { return p.get() == this; }))
        list.emplace_back(this);

    // A hide still running ends here, with its continuation, before this entry begins;
    // otherwise its end would switch off the popup being shown.
    FinishMotion();
    ++showCount_;

    CanvasGroup* group = canvasGroup.get();
    if (group) group->SetAlpha(0);
    gameObject()->SetActive(true);
    RectTransform* rt = rectTransform.get();
    if (rt) rt->SetAnchoredPosition(UIManager::GetPosBy(rt, positionStart));

    Ref<popupBase> self(this);
    Tween entry;
    if (group) {
        DOComplete(group);
        entry = DOFade(group, 1, timeAnimationIn);
    } else if (rt) {
        DOComplete(rt);
        entry = DOAnchorPos(rt, Vector2(0.0f), timeAnimationIn);
    }
    auto started = [self, onStart] {
        if (onStart) onStart();
        if (popupBase* p = self.get()) p->onShowStart.Invoke();
    };
    auto completed = [self, onCompleted] {
        if (onCompleted) onCompleted();
        // Each callback may destroy the popup, so the reference is tested again after every one.
        if (popupBase* p = self.get()) {
            p->onShowCompleted.Invoke();
            if (popupBase* q = self.get()) q->_OnShowCompleted();
        }
    };
    if (entry.valid()) {
        entry.SetDelay(timeDelayIn).SetEase(easeIn).SetUpdate(TweenUpdate::Unscaled).OnStart(started).OnComplete(completed);
    } else {
        started();  // nothing to move: the entry is over at once
        completed();
    }
    // Stored after FinishMotion, which would otherwise have used it up for the previous hide.
    actionOnHideCompleted = std::move(onHideCompleted);
    isShow = true;
}

void popupBase::Hide(Callback onCompleted) {
    Setup();
    _OnHideStart();
    Tween exit;
    if (CanvasGroup* group = canvasGroup.get()) {
        DOComplete(group);
        exit = DOFade(group, 0, timeAnimationOut);
    } else if (RectTransform* rt = rectTransform.get()) {
        Vector2 end = UIManager::GetPosBy(rt, positionOut);
        DOComplete(rt);
        exit = DOAnchorPos(rt, end, timeAnimationOut);
    }
    isShow = false;
    Ref<popupBase> self(this);
    unsigned shownAtHide = showCount_;
    auto done = [self, onCompleted, shownAtHide] {
        if (popupBase* p = self.get()) {
            // Cleared before the call, so a Show made inside next can store its own callback
            // without losing it.
            Callback next = std::move(p->actionOnHideCompleted);
            p->actionOnHideCompleted = nullptr;
            if (next) next();
        }
        if (popupBase* p = self.get()) p->onHideCompleted.Invoke();
        if (onCompleted) onCompleted();
        // A show started since this hide began keeps the popup up.
        if (popupBase* p = self.get(); p && p->showCount_ == shownAtHide) p->gameObject()->SetActive(false);
    };
    if (exit.valid())
        exit.SetDelay(timeDelayOut).SetEase(easeOut).SetUpdate(TweenUpdate::Unscaled).OnComplete(done);
    else
        done();
}
