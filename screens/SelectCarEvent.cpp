/*
 * Builds a cell for each event car and keeps two lists in step by index: the cells, and pointers
 * to their cars. OnInit makes the cells without binding them; a show binds them through
 * RefreshCells and then chooses the first. Taps and shows both end in OnCarChange, which moves the
 * highlight and passes the car on to the garage and the stats panel.
 */
#include "screens/SelectCarEvent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "foundation/data/DataManager.h"
#include "garage/CarInfor.h"
#include "garage/GarageControler.h"

void SelectCarEvent::OnInit(DataManager* _dataManager) {
    dataManager = _dataManager;
    for (auto& cell : _uISelectCarList)
        if (UISelectCar* c = cell.get()) engine::Destroy(c->gameObject());
    _uISelectCarList.clear();
    cellCars_.clear();
    _currentCar = nullptr;
    // OnInit may run again to rebuild the cells, but the listener is added once; a second one
    // would bind every cell twice at each show.
    if (!bound_) {
        bound_ = true;
        engine::Ref<SelectCarEvent> self(this);
        onShowStart.AddListener([self] {
            SelectCarEvent* p = self.get();
            if (!p) return;
            p->RefreshCells();
            if (p->First()) p->OnCarChange(p->First());
        });
    }
    UISelectCar* templ = Item.get();
    if (!_dataManager || !templ) return;
    // Iterates by reference because cellCars_ keeps the address of each car: the entries of
    // listCars must stay in place until the next OnInit rebuilds the cells.
    for (CarModel& car : _dataManager->carDatas.listCars) {
        if (car.unlockType != UnlockType::Events) continue;
        UISelectCar* cell = engine::Instantiate(templ, Content.get() ? Content.get() : transform());
        if (!cell) continue;
        cell->gameObject()->SetName("Car_" + car.name);
        cell->gameObject()->SetActive(true);
        // A cell may carry a caption for the car's name, read where no picture is drawn.
        if (engine::Transform* caption = cell->transform()->Find("Name"))
            if (auto* text = caption->GetComponent<engine::Text>()) text->SetText(car.name);
        // Both lists grow together, after the null check on the new cell, so index i names the
        // same car in each.
        _uISelectCarList.emplace_back(cell);
        cellCars_.push_back(&car);
    }
}

void SelectCarEvent::RefreshCells() {
    // Binding a cell draws its car's picture, which needs the garage's car templates:
    // done when the picker shows, not at start-up, when they are not there yet.
    for (size_t i = 0; i < _uISelectCarList.size() && i < cellCars_.size(); ++i)
        if (UISelectCar* c = _uISelectCarList[i].get()) {
            c->setData(cellCars_[i], this);
            c->UpdateUnlockStatus(true);
        }
}

UISelectCar* SelectCarEvent::First() {
    for (auto& cell : _uISelectCarList)
        if (UISelectCar* c = cell.get()) return c;
    return nullptr;
}

void SelectCarEvent::OnSelectCar(UISelectCar* uISelectCar) { OnCarChange(uISelectCar); }

// Null stands for the first cell. A cell that has no car yet makes RefreshCells bind them all
// before the choice goes on.
void SelectCarEvent::OnCarChange(UISelectCar* _carModel) {
    UISelectCar* next = _carModel ? _carModel : First();
    if (next && !next->carData()) RefreshCells();
    if (!next || !next->carData()) return;
    UISelectCar* current = _currentCar.get();
    // Choosing the car that is already shown does nothing, so the garage and the panel are not set
    // up again. Cars are compared by carId, not by cell.
    if (current && current->carData() && current->carData()->carId == next->carData()->carId) return;
    if (current) current->DeActive();
    _currentCar = next;
    next->Active();
    if (GarageControler* g = GarageControler::Instance()) g->OnSelectCar(next->carData());
    if (CarInfor* info = carInfo.get()) info->SetCarInfo(next->carData());
}

// Forgetting the choice matters for the next show: with _currentCar still set, choosing the same
// first car would stop at the carId test and its cell would stay unlit.
void SelectCarEvent::OnHideStart() {
    if (UISelectCar* current = _currentCar.get()) current->DeActive();
    _currentCar = nullptr;
}

CarModel* SelectCarEvent::GetCurrentCarModel() {
    if (UISelectCar* current = _currentCar.get()) return current->carData();
    // With nothing chosen, the answer is the car of the first live cell, read from cellCars_
    // because the cell itself may not be bound before the first show.
    for (size_t i = 0; i < _uISelectCarList.size() && i < cellCars_.size(); ++i)
        if (_uISelectCarList[i]) return cellCars_[i];
    return nullptr;
}
