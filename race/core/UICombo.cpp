/*
 * Gathers points in temNumber and moves them to the label in one-second count-ups. HitCombo just
 * adds; OnUpdateUI starts a count-up when none is running, and the tween's OnKill clears isAnim to
 * admit the next.
 */
#include "race/core/UICombo.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

#include <cmath>

using namespace engine;

void UICombo::StartGame(ModeOption mode, int targetPoint, ChallangeType type) {
    // HitCombo may have left a burst on the left side, at a negative x, so the distance is taken
    // without its sign.
    if (ParticleSystem* p = _nearMiss.get()) _XNearMissPos = std::fabs(p->transform()->localPosition().x);
    if (ParticleSystem* p = _destroy.get()) _XDestroyPos = std::fabs(p->transform()->localPosition().x);
    if (Text* t = pointText.get()) t->SetText("0");
    bool challenge = mode == ModeOption::Challenge;
    if (Text* t = targetText.get()) {
        if (challenge) t->SetText(std::string("/").append(std::to_string(targetPoint)));
        t->gameObject()->SetActive(challenge);
    }
    ChallangeType shown = challenge ? type : ChallangeType::Points;
    if (Image* icon = iconImage.get()) {
        auto index = static_cast<size_t>(shown);
        if (index < listIcon.size() && listIcon[index]) {
            icon->sprite = listIcon[index];
            icon->SetNativeSize();
        }
        icon->transform()->SetLocalScale(Vector3(shown == ChallangeType::Points ? 1.0f : 0.4f));
    }
    // Comes before the numbers are zeroed, or an old count-up would go on writing over the "0".
    countUp_.Kill();
    isAnim = false;
    currNumber = temNumber = 0;
}

void UICombo::HitCombo(bool isNearMiss, int point, bool isleft) {
    ParticleSystem* burst = (isNearMiss ? _nearMiss : _destroy).get();
    if (burst) {
        float x = isNearMiss ? _XNearMissPos : _XDestroyPos;
        Vector3 p = burst->transform()->localPosition();
        burst->transform()->SetLocalPosition(Vector3(isleft ? -x : x, p.y, p.z));
        burst->Play();
    }
    temNumber += point;
}

void UICombo::OnUpdateUI() {
    if (isAnim || temNumber <= 0) return;
    // With 100 shown and hits of 50 and 30 waiting, this counts from 100 to 180.
    lastNumber = currNumber;
    currNumber += temNumber;
    temNumber = 0;
    Text* label = pointText.get();
    if (!label) return;
    isAnim = true;
    Ref<UICombo> self(this);
    // OnKill also covers a count-up that is cut short, which would otherwise leave isAnim set and
    // the score stuck.
    countUp_ = DOCounter(label, lastNumber, currNumber, 1.0f).OnKill([self] {
        if (UICombo* c = self.get()) c->isAnim = false;
    });
}
