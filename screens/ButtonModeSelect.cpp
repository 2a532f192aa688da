/*
 * Draws the face of a mode tile and plays its unlocking. IsUnlock sets the lock, the line and the
 * gold mark together from its arguments and the tile's mode, so a redraw needs nothing from
 * earlier calls. UnlockAnim only moves the scale and leaves the face alone.
 */
#include "screens/ButtonModeSelect.h"

#include "engine/core/GameObject.h"
#include "engine/core/NumberFormat.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Text.h"
#include "foundation/ui/UIToast.h"

using namespace engine;

namespace {

void Show(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->SetActive(on);
}

} // namespace

// Integer division steps the bet every three levels: levels 1 to 3 give 500, and level 4 gives 3 /
// 3 * 1000 + 1000 = 2000, halved to 1000.
int ButtonModeSelect::DualBet(int level) { return ((level - 1) / 3 * 1000 + 1000) / 2; }

void ButtonModeSelect::IsUnlock(bool _isUnlock, int _levelRequire, int _curentLevel) {
    // Both are reset first, since an earlier call may have shown the mark for a duel or hidden the
    // line for Endless.
    Show(goldIcon, false);
    Text* text = unlockText.get();
    if (text) text->gameObject()->SetActive(true);
    if (!_isUnlock) {
        Show(lockObj, true);
        if (text)
            text->SetText(mode == ModeOption::CommingSoon ? std::string("Comming soon!")
                                                          : "Unlock at level " + std::to_string(_levelRequire));
        return;
    }
    Show(lockObj, false);
    if (!text) return;
    switch (mode) {
    case ModeOption::Endless: text->gameObject()->SetActive(false); break;
    case ModeOption::Dual:
        text->SetText(Format("Bet:  {0}", DualBet(_curentLevel)));
        Show(goldIcon, true);
        break;
    case ModeOption::CommingSoon: text->SetText("Comming soon!"); break;
    default: text->SetText(std::string(ToString(mode)) + " " + std::to_string(_curentLevel)); break;
    }
}

void ButtonModeSelect::UnlockAnim() {
    if (UIToast* toast = UIToast::Instance()) toast->Toast(Format("Unlock {0} mode!", ToString(mode)), true, ToastType::Notice);
    Transform* t = transform();
    // An older scale tween would fight the new one over the same value.
    DOKill(t);
    t->SetLocalScale(Vector3(0.0f));
    DOScale(t, 1.0f, kUnlockAnimTime).SetEase(Ease::OutBounce).SetUpdate(TweenUpdate::Unscaled);
}

void ButtonModeSelect::OnDisable() {
    // A bounce cut short must not leave the tile shrunk.
    DOKill(transform(), true);
}
