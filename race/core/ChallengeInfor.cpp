/*
 * Shows one banner at a time, either the goal or the result, over a shared background whose fade
 * times its life. Both setters swap the visible texts and then call FadeBackground, which
 * deactivates this object at the end. The goal banner also launches the particles, and the clock
 * particles' arrival event leads to PulseTargets. The setters do not activate the object
 * themselves, so it must be active beforehand or no fade starts.
 */
#include "race/core/ChallengeInfor.h"

#include "engine/core/GameObject.h"
#include "engine/core/NumberFormat.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "race/core/ParticleLockAt.h"

#include <cctype>

using namespace engine;

namespace {
std::string Case(std::string s, int (*fn)(int)) {
    // The character functions are undefined for negative values, so each byte goes through
    // unsigned char first.
    for (char& c : s) c = static_cast<char>(fn(static_cast<unsigned char>(c)));
    return s;
}
} // namespace

std::string ChallengeInfor::GoalText(ChallangeType type, float targetPoint, float targetSecond) {
    // The points print as a whole number and the seconds with at least two digits, so 5 reads
    // "05".
    return Format("Get <color=#FFC600>{0:0} {1} </color>within <color=#FFC600>{2:00}</color> seconds", targetPoint,
                  Case(ToString(type), ::tolower), targetSecond);
}

std::string ChallengeInfor::ResultText(ModeOption mode, bool isComplete) {
    const char* name = mode == ModeOption::Special ? "Mission" : ToString(mode);
    return Case(name, ::toupper) + (isComplete ? " COMPLETED!" : " FAIL!");
}

void ChallengeInfor::Start() {
    engine::Ref<ChallengeInfor> self(this);
    // The handler holds a Ref, so an event arriving after this banner is gone does nothing.
    if (ParticleLockAt* p = timeParticle.get())
        p->OnEmitDone.Add(this, [self](int) {
            if (ChallengeInfor* c = self.get()) c->PulseTargets();
        });
}

void ChallengeInfor::PulseTargets() {
    for (RectTransform* rt : {timeTextTarget.get(), pointTextTarget.get()}) {
        if (!rt) continue;
        // Finishing a running pulse first puts the scale back to 1, so quick repeats do not grow
        // the text further.
        DOKill(rt, true);
        Ref<RectTransform> ref(rt);
        DOScale(rt, 1.15f, 1.0f).SetEase(Ease::OutCubic).OnComplete([ref] {
            // The pulse eases up to 1.15 over a second, then snaps back to 1 in one step.
            if (RectTransform* r = ref.get()) r->SetLocalScale(Vector3(1.0f));
        });
    }
}

void ChallengeInfor::OnDisable() {
    if (Image* bg = backGround.get()) DOKill(bg, true);
    for (RectTransform* rt : {timeTextTarget.get(), pointTextTarget.get()})
        if (rt) DOKill(rt, true);
}

void ChallengeInfor::FadeBackground(float duration, bool flyParticles) {
    Image* bg = backGround.get();
    if (!bg || !bg->gameObject()->activeInHierarchy()) return;
    // Unlike the other kills here this one does not ask for completion, because the old fade's
    // callback would hide the banner being shown.
    DOKill(bg);
    bg->color.a = 1;
    Ref<ChallengeInfor> self(this);
    // The fade stops at half opacity; the banner disappears through the deactivation in the
    // callback.
    DOFade(bg, 0.5f, duration).OnComplete([self, flyParticles] {
        ChallengeInfor* c = self.get();
        if (!c) return;
        if (flyParticles) {
            if (ParticleLockAt* p = c->timeParticle.get()) p->Emit(c->startTimeTransform.get(), c->timeTarget.get(), {}, true);
            if (ParticleLockAt* p = c->pointParticle.get())
                p->Emit(c->startPointTransform.get(), c->pointTarget.get(), {}, true);
        }
        c->gameObject()->SetActive(false);
    });
}

void ChallengeInfor::SetTargetText(ChallangeType type, float targetPoint, float targetSecond, float duration) {
    if (!challengeText || !backGround) return;
    if (Text* t = completeText.get()) t->gameObject()->SetActive(false);
    if (GameObject* g = challengeObject.get()) g->SetActive(true);
    challengeText->SetText(GoalText(type, targetPoint, targetSecond));
    // The enum value indexes both lists, so their order must follow ChallangeType. An index past
    // the icon list turns every icon off.
    auto index = static_cast<size_t>(type);
    for (size_t i = 0; i < iconForChallenge.size(); ++i)
        if (GameObject* icon = iconForChallenge[i].get()) icon->SetActive(i == index);
    // Without a material for this type the particles keep the one they had.
    if (ParticleSystem* ps = pointCustom.get(); ps && index < iconMaterial.size() && iconMaterial[index])
        ps->material = iconMaterial[index];
    FadeBackground(duration, true);
}

void ChallengeInfor::SetCompleteText(ModeOption mode, bool _isComplete, float duration) {
    if (!completeText || !backGround) return;
    completeText->gameObject()->SetActive(true);
    if (GameObject* g = challengeObject.get()) g->SetActive(false);
    completeText->SetText(ResultText(mode, _isComplete));
    FadeBackground(duration, false);
}
