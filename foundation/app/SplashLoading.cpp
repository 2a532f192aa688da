/*
 * Shows and hides a fading panel with a timed progress bar. ShowLoading leads to ShowSequence,
 * which fades the panel in and hands over to AutoHide; that counts elapsedTime down, fills the bar
 * and may call Hide. isLoading marks a panel that is up: ShowSequence sets it, and Hide clears it
 * once its fade has finished.
 */
#include "foundation/app/SplashLoading.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiTweens.h"

using namespace engine;

void SplashLoading::Awake() {
    instance_ = this;
    // Resolved first, because the two defaults below are taken from it.
    if (!contentTransform && transform()->childCount() > 0) contentTransform = transform()->GetChild(0);
    if (!content && contentTransform) content = contentTransform->gameObject();
    if (!canvasGroup && contentTransform) canvasGroup = contentTransform->GetComponent<CanvasGroup>();
    if (CanvasGroup* g = canvasGroup.get()) g->SetAlpha(0);
    if (Image* img = loadingImage.get()) img->SetFillAmount(0);
}

void SplashLoading::OnDestroy() {
    if (instance_.get() == this) instance_ = nullptr;
}

void SplashLoading::ShowLoading(const std::string& msg, float durationAutoHide, bool autoHide) {
    SplashLoading* s = instance();
    if (!s) {
        Log::Warning("AdsToast NULL");
        return;
    }
    if (GameObject* o = s->loadingObject.get()) o->SetActive(true);
    s->Show(msg, durationAutoHide, autoHide);
}

void SplashLoading::HideLoading() {
    SplashLoading* s = instance();
    if (!s) {
        Log::Warning("AdsToast NULL");
        return;
    }
    // Stopped first, so a pending ShowSequence cannot switch the panel on again after the hide.
    s->StopAllSequences();
    s->Hide();
}

void SplashLoading::Show(const std::string& msg, float durationAutoHide, bool autoHide) {
    if (isLoading) {
        // Already up: only the time left is replaced, while the message and autoHide choice of the
        // earlier call stay.
        elapsedTime = durationAutoHide;
        return;
    }
    StartSequence(ShowSequence(msg, durationAutoHide, autoHide));
}

Sequence SplashLoading::ShowSequence(std::string msg, float durationAutoHide, bool autoHide) {
    elapsedTime = durationAutoHide;
    co_await EndOfFrame();
    isLoading = true;
    if (GameObject* c = content.get()) c->SetActive(true);
    if (Text* label = message.get(); label && label->isActiveAndEnabled()) label->SetText(msg);
    co_await EndOfFrame();
    if (CanvasGroup* g = canvasGroup.get()) {
        TweenManager::CompleteTarget(g);
        DOFade(g, 1, 0.25f).SetUpdate(true);
    }
    // Calls made before isLoading was set each started a sequence; this ends the others and an
    // older countdown, leaving one to drive the bar.
    StopAllSequencesExceptCurrent();
    StartSequence(AutoHide(autoHide));
}

Sequence SplashLoading::AutoHide(bool autoHide) {
    while (elapsedTime > 0) {
        float dt = Time::deltaTime();
        // Subtracted before the division, so a step adds dt over what remains: with 5 s left and
        // dt 0.5, that is 0.5 / 4.5, about 0.11.
        elapsedTime -= dt;
        Image* img = loadingImage.get();
        if (img && img->gameObject()->activeInHierarchy()) {
            // The last step would divide by a zero or negative remainder: the bar is full.
            if (elapsedTime <= 0) img->SetFillAmount(1);
            else img->SetFillAmount(img->fillAmount() + dt / elapsedTime);
        }
        if (elapsedTime <= 0) break;
        co_await NextFrame();
    }
    if (autoHide) Hide();
}

void SplashLoading::Hide() {
    GameObject* c = content.get();
    if (!c || !c->activeSelf()) return;
    auto finish = [this] {
        if (Image* img = loadingImage.get(); img && img->gameObject()->activeInHierarchy()) {
            TweenManager::KillTarget(img);
            img->SetFillAmount(0);
        }
        isLoading = false;
        if (GameObject* co = content.get()) co->SetActive(false);
    };
    CanvasGroup* g = canvasGroup.get();
    if (!g) {
        finish();
        return;
    }
    // Brings a running fade-in to its end first, so it does not fight the fade-out over the alpha.
    TweenManager::CompleteTarget(g);
    DOFade(g, 0, 0.125f).OnComplete(finish);
}
