/*
 * Connects one cell of a car strip to its picker. setData stores the car and picker and paints the
 * thumbnail and lock, and the click handler from Start hands the cell to that picker. Active and
 * DeActive swap the two backgrounds.
 */
#include "garage/UISelectCar.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "foundation/data/CarModel.h"
#include "garage/CarThumbnails.h"
#include "garage/UISelectCarBase.h"

using namespace engine;

namespace {
void SetShown(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->SetActive(on);
}
} // namespace

void UISelectCar::Start() {
    if (!selectCarBtn) selectCarBtn = GetComponent<Button>();
    if (Button* b = selectCarBtn.get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([self = Ref<UISelectCar>(this)] {
            if (UISelectCar* cell = self.get()) cell->OnSelectCar();
        });
    }
}

// picker_ is a plain pointer and cannot tell that its object is gone, so the weak pickerAlive_ is
// asked first.
UISelectCarBase* UISelectCar::carGarage() const { return pickerAlive_ ? picker_ : nullptr; }

void UISelectCar::OnSelectCar() {
    if (UISelectCarBase* picker = carGarage()) picker->OnSelectCar(this);
}

void UISelectCar::setData(CarModel* car, UISelectCarBase* picker) {
    _carData = car;
    picker_ = picker;
    // Casts across from the interface to the component side of the same object; a null picker
    // gives null, and taps then do nothing.
    pickerAlive_ = dynamic_cast<Component*>(picker);
    // A null car leaves the previous picture and lock in place.
    if (!car) return;
    if (Image* thumb = CarThumb.get()) {
        thumb->sprite = CarThumbnails::Get(*car);
        thumb->preserveAspect = true;
        // Without a picture (no renderer) the cell shows no block in its place.
        thumb->color = thumb->sprite ? Color::white : Color(1, 1, 1, 0);
    }
    UpdateUnlockStatus(car->canUse());
}

void UISelectCar::UpdateUnlockStatus(bool usable) { SetShown(carLock, !usable); }

void UISelectCar::Active() {
    SetShown(bgChoose, true);
    SetShown(bgDefault, false);
}

void UISelectCar::DeActive() {
    SetShown(bgChoose, false);
    SetShown(bgDefault, true);
}

void UISelectCar::OnBuySuccess(CarModel* car) {
    Active();
    if (car) car->isOwner = true;
    SetShown(carLock, false);
}
