/*
 * One cell of a car picker: setData ties it to a car and an owner, and a click hands the cell to
 * that owner without changing its own highlight.
 */
#include "screens/UISelectCar.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/data/CarModel.h"

void UISelectCar::Start() {
    if (engine::Button* b = button.get()) {
        engine::Ref<UISelectCar> self(this);
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([self] {
            if (UISelectCar* c = self.get()) c->OnClick();
        });
    }
}

// Both pointers are kept raw, so they must stay valid while the cell can be used. A null car
// leaves the old name showing, and the highlight is cleared so a reused cell starts unchosen.
void UISelectCar::setData(CarModel* car, UISelectCarBase* _owner) {
    carModel = car;
    owner = _owner;
    if (engine::Text* t = nameText.get(); t && car) t->SetText(car->name);
    DeActive();
}

void UISelectCar::UpdateUnlockStatus(bool unlocked) {
    if (engine::GameObject* lock = lockObject.get()) lock->SetActive(!unlocked);
}

void UISelectCar::Active() {
    if (engine::GameObject* g = activeObject.get()) g->SetActive(true);
}

void UISelectCar::DeActive() {
    if (engine::GameObject* g = activeObject.get()) g->SetActive(false);
}

void UISelectCar::OnClick() {
    if (owner) owner->OnSelectCar(this);
}
