#pragma once
// The garage walkthroughs on the persistent UI canvas: claim a spoiler and upgrade. Each
// is three taps over a dimmed screen; in each step the press button lies over a
// non-interactive copy of the real control, so the player can only press where the
// walkthrough points:
//   ClaimSpoiler: the body-kit shop button, then the spoiler's cell (selected, with the
//   buy sound and the showroom told), then Race, with a 2 s window before it hides.
//   Upgrade: the upgrade button, then the speed row (one level bought, the rows pop),
//   then Race (a Mission race), with a 30 s window.
// The race flow marks the walkthrough done before it starts one; nothing is saved here.
// A missing garage part skips its own step's call; a spoiler without a cell in the shop
// ends the walkthrough. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "foundation/data/TutorialID.h"

#include <functional>

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Transform;
} // namespace engine
class BodyKitShop;
class Upgrade;
class pupGarage;

class TutorialManager : public engine::Component {
public:
    static constexpr float kFadeTime = 1.0f;             // s, the dimmer's fade in
    static constexpr float kSpoilerRaceWindow = 2.0f;    // s of game time before it hides
    static constexpr float kUpgradeRaceWindow = 30.0f;   // s of game time before it hides

    engine::Ref<engine::Image> backGround;
    engine::Ref<engine::Button> pressBtn;
    engine::Ref<engine::Transform> fakeTransform;  // parent of the copies
    engine::Ref<pupGarage> pupGarageUI;            // the garage screen's when unset
    engine::Ref<Upgrade> upgradeController;        // the garage screen's when unset
    engine::Ref<BodyKitShop> bodyKitShopUI;        // found when unset
    TutorialID tutorialID = TutorialID::None;
    engine::Ref<engine::GameObject> fakeObject;  // the current copy
    int stepCount = 1;                          // taps left
    float bgAlpha = 0.7f;
    engine::Ref<engine::RectTransform> _tempBodyKit;  // the spoiler's cell in the shop
    int tempSpoilerID = 1;

    void Awake() override;

    void UpgradeTutorial(engine::Transform* upgradeBtn);
    void ClaimSpoilerTutorial(engine::Transform* spoilerBtn, int id);
    void Hide();
    // Shows the dimmer with the press button hidden.
    void Show();
    void HideContent();
    // The press button's tap.
    void OnClick();

private:
    void Begin(TutorialID id, engine::Transform* target, int spoilerId);
    // Fades the dimmer in, then runs `then`.
    void FadeIn(std::function<void()> then);
    // The press button over `target`, with a copy of it under the press button.
    void PointAt(engine::Transform* target);
    void SpawnCopy(engine::Transform* original);
    void ClearCopies();
    void SetBackgroundAlpha(float alpha);
    // The dimmer goes, the press button moves over Race, and the walkthrough hides after
    // `seconds` unless a tap ends it first.
    void FinishMove(float seconds);
    engine::Sequence HideAfter(float seconds);
    void Resolve();
};
