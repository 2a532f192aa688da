#include "screens/SelectCarEvent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "foundation/data/DataManager.h"
#include "garage/CarInfor.h"
#include "garage/GarageControler.h"

void SelectCarEvent::OnInit(DataManager* _dataManager) {
    dataManager = _dataManager;
    for (auto& cell : _uISelectCarList)
        if (UISelectCar* c = cell.get()) engine::Destroy(c->gameObject());
    _uISelectCarList.clear();
    _currentCar = nullptr;
    if (!bound_) {
        bound_ = true;
        engine::Ref<SelectCarEvent> self(this);
        onShowStart.AddListener([self] {
            if (SelectCarEvent* p = self.get(); p && p->First()) p->OnCarChange(p->First());
        });
    }
    if (!_dataManager || !Item) return;
    for (CarModel& car : _dataManager->carDatas.listCars) {
        if (car.unlockType != UnlockType::Events) continue;
        UISelectCar* cell = Item(Content.get() ? Content.get() : transform());
        if (!cell) continue;
        cell->setData(&car, this);
        cell->UpdateUnlockStatus(true);
        _uISelectCarList.emplace_back(cell);
    }
}

UISelectCar* SelectCarEvent::First() {
    for (auto& cell : _uISelectCarList)
        if (UISelectCar* c = cell.get()) return c;
    return nullptr;
}

void SelectCarEvent::OnSelectCar(UISelectCar* uISelectCar) { OnCarChange(uISelectCar); }

void SelectCarEvent::OnCarChange(UISelectCar* _carModel) {
    UISelectCar* next = _carModel ? _carModel : First();
    if (!next || !next->carModel) return;
    UISelectCar* current = _currentCar.get();
    if (current && current->carModel && current->carModel->carId == next->carModel->carId) return;
    if (current) current->DeActive();
    _currentCar = next;
    next->Active();
    if (GarageControler* g = GarageControler::Instance()) g->OnSelectCar(next->carModel);
    if (CarInfor* info = carInfo.get()) info->SetCarInfo(next->carModel);
}

void SelectCarEvent::OnHideStart() {
    if (UISelectCar* current = _currentCar.get()) current->DeActive();
    _currentCar = nullptr;
}

CarModel* SelectCarEvent::GetCurrentCarModel() {
    if (UISelectCar* current = _currentCar.get()) return current->carModel;
    UISelectCar* first = First();
    return first ? first->carModel : nullptr;
}
