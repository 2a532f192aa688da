/*
 * Turns a press of Esc into one action on the popup drawn on top. Update polls the key, TopPopup
 * picks the shown popup that draws last, and OnBack either clicks its first usable back button or,
 * for the race HUD, asks for a pause. Nothing is remembered between presses, so each one judges
 * the popups afresh.
 */
#include "foundation/ui/BackKey.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/popupBase.h"
#include "race/core/UIIngameController.h"
#include "race/core/pupIngame.h"

namespace {

// Sibling indices from the root down: drawing order, later drawn on top.
std::vector<int> DrawOrder(const engine::Transform* t) {
    std::vector<int> path;
    // Each parent's index goes in front, so the vector comparison starts at the root: {0,3,1}
    // beats {0,2,5}, and a popup nested in another beats its container, as {0,2,1} beats {0,2}.
    for (; t; t = t->parent()) path.insert(path.begin(), t->GetSiblingIndex());
    return path;
}

} // namespace

void BackKey::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) OnBack();
}

popupBase* BackKey::TopPopup() {
    popupBase* top = nullptr;
    std::vector<int> topOrder;
    for (auto& ref : UIManager::PopupList) {
        popupBase* p = ref.get();
        if (!p || !p->isShow || !p->gameObject()->activeInHierarchy()) continue;
        std::vector<int> order = DrawOrder(p->transform());
        if (!top || order > topOrder) {
            top = p;
            topOrder = std::move(order);
        }
    }
    return top;
}

void BackKey::OnBack() {
    popupBase* top = TopPopup();
    if (!top) return;
    if (!top->backButtons.empty()) {
        for (auto& ref : top->backButtons) {
            engine::Button* back = ref.get();
            if (back && back->gameObject()->activeInHierarchy() && back->IsInteractable()) {
                back->onClick.Invoke();
                return;
            }
        }
        // A popup that names back buttons uses up the press even when none can be clicked now, so
        // Esc never falls through to the pause below.
        return;
    }
    UIManager* ui = UIManager::Instance();
    if (dynamic_cast<pupIngame*>(top) && ui && ui->isRace())
        if (UIIngameController* hud = UIIngameController::Instance()) hud->OnPauseClick();
}
