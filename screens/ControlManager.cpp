/*
 * Steps the stored steering choice and redraws the row to match. The arrow listeners wired in
 * Start call PreFunc or NextFunc, which pass the neighbouring value to SetControlVihecle; that
 * writes the game record and calls Refresh. No copy of the choice is kept here, so OnEnable reads
 * the record again.
 */
#include "screens/ControlManager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "foundation/data/DataManager.h"

#include <algorithm>

using namespace engine;

namespace {

constexpr int kFirst = static_cast<int>(ControlVihecle::Left);
constexpr int kLast = static_cast<int>(ControlVihecle::TiltSteering);

void ShowArrow(const Ref<Button>& b, bool on) {
    Button* button = b.get();
    // A button without children has no picture to switch, so GetChild(0) must not be reached.
    if (!button || button->transform()->childCount() == 0) return;
    button->transform()->GetChild(0)->gameObject()->SetActive(on);
}

} // namespace

ControlVihecle ControlManager::controlVihecle() const {
    DataManager* dm = DataManager::Instance();
    return dm ? dm->_gameData.controlVihecle : ControlVihecle::Right;
}

void ControlManager::SetControlVihecle(ControlVihecle value) {
    // At either end the clamped step equals the stored value, so a press there stops here without
    // a write or redraw.
    if (value == controlVihecle()) return;
    DataManager* dm = DataManager::Instance();
    if (!dm) return;
    dm->_gameData.controlVihecle = value;
    Refresh(static_cast<int>(value));
}

// A stored value outside the three (an old or damaged record) steps back into range.
void ControlManager::PreFunc() {
    SetControlVihecle(static_cast<ControlVihecle>(std::clamp(static_cast<int>(controlVihecle()) - 1, kFirst, kLast)));
}

void ControlManager::NextFunc() {
    SetControlVihecle(static_cast<ControlVihecle>(std::clamp(static_cast<int>(controlVihecle()) + 1, kFirst, kLast)));
}

void ControlManager::Start() {
    Ref<ControlManager> self(this);
    if (Button* b = btnPrev.get()) {
        // Clearing first keeps one press to one step if the button already had listeners.
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([self] {
            if (ControlManager* c = self.get()) c->PreFunc();
        });
    }
    if (Button* b = btnNext.get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([self] {
            if (ControlManager* c = self.get()) c->NextFunc();
        });
    }
}

void ControlManager::OnEnable() { Refresh(static_cast<int>(controlVihecle())); }

void ControlManager::Refresh(int value) {
    // The arrows go by the raw value and the picture by the clamped one: a value above kLast shows
    // the last picture and only the previous arrow.
    ShowArrow(btnPrev, value > kFirst);
    ShowArrow(btnNext, value < kLast);
    int shown = std::clamp(value, kFirst, kLast);
    for (size_t i = 0; i < listOptision.size(); ++i)
        if (GameObject* g = listOptision[i].get()) g->SetActive(static_cast<int>(i) == shown);
}
