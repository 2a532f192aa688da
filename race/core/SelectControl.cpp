/*
 * Offers the two ways to steer and turns one tap into a stored setting and a race start. Awake
 * wires each button to Choose, and canSelect lets one call through per OnStartShow. Choose writes
 * the setting before it calls GameStartConfig, so the setting is in place when the HUD lays out
 * its controls from it.
 */
#include "race/core/SelectControl.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "foundation/data/DataManager.h"
#include "race/core/UIIngameController.h"
#include "services/analytics/FirebaseLogger.h"

using namespace engine;

void SelectControl::Awake() {
    if (!iIngameController) iIngameController = UIIngameController::Instance();
    if (Button* b = btnControl.get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([this] { OnSelectButton(); });
    }
    if (Button* b = btnTilt.get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([this] { OnSelectTilt(); });
    }
}

void SelectControl::OnStartShow() {
    // Choose clears this flag, so a second showing would ignore both buttons without this line.
    canSelect = true;
    if (GameObject* g = content.get()) g->SetActive(true);
    if (GameObject* g = btnTick.get()) g->SetActive(false);
    if (GameObject* g = tiltTick.get()) g->SetActive(false);
    // The last hide faded the backdrop to 0; a new showing needs its alpha back.
    if (Image* bg = backGround.get()) bg->color.a = 0.8f;
}

void SelectControl::OnSelectButton() { Choose(false); }
void SelectControl::OnSelectTilt() { Choose(true); }

void SelectControl::Choose(bool tilt) {
    if (!canSelect) return;
    if (GameObject* g = btnTick.get()) g->SetActive(!tilt);
    if (GameObject* g = tiltTick.get()) g->SetActive(tilt);
    canSelect = false;
    if (DataManager* dm = DataManager::Instance()) {
        ControlVihecle choice = tilt ? ControlVihecle::TiltSteering : ControlVihecle::Right;
        dm->_gameData.controlVihecle = choice;
        FirebaseLogger::SelectControlType(choice);
    }
    GameStartConfig();
}

void SelectControl::GameStartConfig() {
    if (!iIngameController) iIngameController = UIIngameController::Instance();
    if (UIIngameController* hud = iIngameController.get()) hud->SelectControlDone();
    if (GameObject* g = content.get()) g->SetActive(false);
    // The fade outlives this call, so the callback holds a Ref and checks it instead of relying on
    // `this`.
    Ref<GameObject> panel(gameObject());
    auto hide = [panel] {
        if (GameObject* p = panel.get()) p->SetActive(false);
    };
    // Without a backdrop a plain timer of the same second switches the panel off.
    if (Image* bg = backGround.get()) DOFade(bg, 0, 1.0f).OnComplete(hide);
    else Tween::DelayedCall(1.0f, hide);
}
