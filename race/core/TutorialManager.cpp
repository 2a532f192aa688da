/*
 * Steps through a walkthrough by counting taps down from 3. Begin sets the count and the first
 * target; each OnClick takes one off and runs the step for the count it found. A step clears the
 * old copy, makes the real call into the garage, and lets FadeIn lead to PointAt, which places the
 * press button and a fresh copy. The second tap ends in FinishMove, which puts the button over
 * Race and starts the timed hide. Hide is the common end and stops that timer.
 */
#include "race/core/TutorialManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "foundation/app/GameManager.h"
#include "garage/BodyKitShop.h"
#include "garage/GarageControler.h"
#include "garage/Upgrade.h"
#include "garage/pupGarage.h"
#include "vehicle/audio/SoundFX.h"

using namespace engine;

namespace {
constexpr const char* kTag = "[TutorialManager] ";
constexpr float kPressMargin = 16;  // canvas units the press button overhangs its target
} // namespace

void TutorialManager::Awake() {
    if (Button* b = pressBtn.get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([this] { OnClick(); });
    }
}

// Fills the references still empty. It runs at the start and again on each tap, so a garage part
// that appears later is picked up. The garage comes first because the upgrade screen is read from
// it.
void TutorialManager::Resolve() {
    if (!pupGarageUI) pupGarageUI = pupGarage::instance();
    pupGarage* garage = pupGarageUI.get();
    if (!upgradeController && garage) upgradeController = garage->upgrade;
    if (!bodyKitShopUI) bodyKitShopUI = FindObjectOfType<BodyKitShop>(true);
}

// Passes the stored spoiler id back in, so Begin leaves it unchanged.
void TutorialManager::UpgradeTutorial(Transform* upgradeBtn) { Begin(TutorialID::Upgrade, upgradeBtn, tempSpoilerID); }

void TutorialManager::ClaimSpoilerTutorial(Transform* spoilerBtn, int id) { Begin(TutorialID::ClaimSpoiler, spoilerBtn, id); }

void TutorialManager::Begin(TutorialID id, Transform* target, int spoilerId) {
    Resolve();
    tutorialID = id;
    tempSpoilerID = spoilerId;
    stepCount = 3;
    Log::Info(std::string(kTag) + ToString(id) + " walkthrough");
    // Hides the press button for the length of the fade; PointAt brings it back, so no tap can
    // arrive before there is a target.
    Show();
    gameObject()->SetActive(true);
    // The target may be destroyed during the one-second fade; the Ref then yields null, which
    // PointAt accepts.
    Ref<Transform> targetRef(target);
    FadeIn([this, targetRef] { PointAt(targetRef.get()); });
}

void TutorialManager::FadeIn(std::function<void()> then) {
    Image* bg = backGround.get();
    // Without a dimmer `then` runs inside this call, so callers must have their state ready before
    // they call FadeIn.
    if (!bg) {
        then();
        return;
    }
    // Two fades must not drive the same alpha.
    DOKill(bg);
    DOFade(bg, bgAlpha, kFadeTime).SetUpdate(true).OnComplete(std::move(then));
}

void TutorialManager::PointAt(Transform* target) {
    Button* press = pressBtn.get();
    if (!target || !press) return;
    press->transform()->SetPosition(target->position());
    RectTransform* pressRect = RectTransform::Of(press->transform());
    if (RectTransform* t = RectTransform::Of(target); t && pressRect) {
        // The same footprint in canvas units, wherever the two sit in the tree.
        Vector3 ts = t->lossyScale(), ps = pressRect->lossyScale();
        Vector2 size = t->size();
        // Converts the target's size into the press button's scale: 200 x 100 at scale 1 becomes
        // 400 x 200 for a button at scale 0.5, and the margin on both sides makes it 432 x 232. A
        // zero or negative scale skips the division and keeps the plain size.
        if (ps.x > 0 && ps.y > 0) size = Vector2(size.x * ts.x / ps.x, size.y * ts.y / ps.y);
        pressRect->SetSizeDelta(size + Vector2(2 * kPressMargin));
    }
    SpawnCopy(target);
    press->gameObject()->SetActive(true);
}

void TutorialManager::SpawnCopy(Transform* original) {
    Transform* parent = fakeTransform.get();
    if (!original || !parent) return;
    GameObject* copy = Instantiate(original->gameObject(), parent, true);
    if (!copy) return;
    copy->transform()->SetPosition(original->position());
    // The copy shows the control; the press button above it takes the tap.
    for (Button* b : copy->GetComponentsInChildren<Button>(true)) {
        b->SetInteractable(false);
        b->SetEnabled(false);
    }
    // A copy takes over the original's active state, so one made from a hidden control has to be
    // switched on.
    copy->SetActive(true);
    fakeObject = copy;
}

void TutorialManager::ClearCopies() {
    if (GameObject* copy = fakeObject.get()) Destroy(copy);
    fakeObject = nullptr;
    // Sweeps up copies that fakeObject no longer refers to. Counting down keeps the remaining
    // indexes valid even if a child leaves the list at once.
    if (Transform* parent = fakeTransform.get())
        for (int i = parent->childCount() - 1; i >= 0; --i) Destroy(parent->GetChild(i)->gameObject());
}

void TutorialManager::SetBackgroundAlpha(float alpha) {
    Image* bg = backGround.get();
    if (!bg) return;
    // A running fade would overwrite the alpha set here on its next update.
    DOKill(bg);
    Color c = bg->color;
    c.a = alpha;
    bg->color = c;
}

void TutorialManager::Show() {
    if (Button* b = pressBtn.get()) b->gameObject()->SetActive(false);
    if (Image* bg = backGround.get()) bg->gameObject()->SetActive(true);
}

// Clears the picture but keeps the object active, the step count and any running timer, unlike
// Hide.
void TutorialManager::HideContent() {
    ClearCopies();
    SetBackgroundAlpha(0);
}

void TutorialManager::Hide() {
    ClearCopies();
    SetBackgroundAlpha(0);
    // Ends a pending HideAfter, so the 30 s window of one walkthrough cannot close a later one.
    // HideAfter itself arrives here too, so its call to Hide should stay its last statement.
    StopAllSequences();
    gameObject()->SetActive(false);
}

void TutorialManager::FinishMove(float seconds) {
    // Switches the dimmer's object off, so Race is seen directly and needs no copy. The press
    // button is still active from the tap that led here and just has to move.
    if (Image* bg = backGround.get()) bg->gameObject()->SetActive(false);
    pupGarage* garage = pupGarageUI.get();
    GameObject* race = garage ? garage->btnRace.get() : nullptr;
    if (Button* press = pressBtn.get(); press && race) {
        Transform* raceBtn = race->transform();
        press->transform()->SetPosition(raceBtn->position());
        if (RectTransform* r = RectTransform::Of(raceBtn))
            if (RectTransform* p = RectTransform::Of(press->transform())) p->SetSizeDelta(r->size() + Vector2(2 * kPressMargin));
    }
    StartSequence(HideAfter(seconds));
}

Sequence TutorialManager::HideAfter(float seconds) {
    co_await Wait(seconds);
    Hide();
}

void TutorialManager::OnClick() {
    Resolve();
    // The steps are named by the count before the tap: the first tap finds 3 and leaves 2, the
    // last finds 1 and leaves 0.
    const int before = stepCount--;
    pupGarage* garage = pupGarageUI.get();
    if (tutorialID == TutorialID::ClaimSpoiler) {
        switch (before) {
        case 3:
            ClearCopies();
            SetBackgroundAlpha(0);
            // The shop opens at the tap, but the cell is looked up in the fade's callback, after
            // the shop has been opened.
            if (garage) garage->OnBodyKitShop();
            Show();
            FadeIn([this] {
                BodyKitShop* shop = bodyKitShopUI.get();
                RectTransform* cell = shop ? shop->GetSpoilerItem(tempSpoilerID) : nullptr;
                // Kept for the next tap, which selects this cell.
                _tempBodyKit = cell;
                if (!cell) {
                    // Nothing to point at, and nothing to select: the walkthrough ends
                    // here rather than leave the screen dimmed with no way on.
                    Log::Warning(std::string(kTag) + "no cell for spoiler " + std::to_string(tempSpoilerID));
                    Hide();
                    return;
                }
                PointAt(cell);
            });
            break;
        case 2: {
            ClearCopies();
            SetBackgroundAlpha(0);
            RectTransform* cellRect = _tempBodyKit.get();
            // The cell may have gone since the last tap; the selection is then skipped and the
            // step goes on to Race.
            auto* cell = cellRect ? cellRect->GetComponent<UISelectBodyKit>() : nullptr;
            if (BodyKitShop* shop = bodyKitShopUI.get(); shop && cell) shop->OnBodyChange(cell);
            if (SoundFX* fx = SoundFX::Instance()) fx->upgrageAndBuySnd(Vector3(0.0f), 20);
            if (GarageControler* showroom = GarageControler::Instance()) showroom->OnBuyItem();
            FinishMove(kSpoilerRaceWindow);
            break;
        }
        case 1:
            if (garage) garage->OnRace();
            break;
        default: break;
        }
    } else if (tutorialID == TutorialID::Upgrade) {
        switch (before) {
        case 3:
            ClearCopies();
            SetBackgroundAlpha(0);
            if (garage) garage->OnUpgrade(true);
            Show();
            FadeIn([this] {
                Upgrade* up = upgradeController.get();
                // The speed row is looked up after the fade, once OnUpgrade has opened its screen;
                // a missing screen passes null and PointAt does nothing.
                PointAt(up ? up->GetSpeedBtn() : nullptr);
            });
            break;
        case 2:
            ClearCopies();
            SetBackgroundAlpha(0);
            FinishMove(kUpgradeRaceWindow);
            if (Upgrade* up = upgradeController.get()) {
                up->UpgradeSpeed();
                up->ScaleButtonList();
            }
            break;
        case 1:
            if (GameManager* gm = GameManager::Instance()) gm->OnReset(true);
            break;
        default: break;
        }
    }
    // After the Race tap this hides the overlay at once instead of waiting for the window. A tap
    // outside a walkthrough, with the initial count of 1, also ends here.
    if (stepCount <= 0) Hide();
}
