#pragma once
// The event's car picker: one cell per car won in events, each offered whether owned or
// not; the chosen car shows in the showroom and in the stats panel. Showing the picker
// chooses the first cell; hiding it forgets the choice. Main thread only.
#include "foundation/ui/popupBase.h"
#include "garage/UISelectCar.h"
#include "garage/UISelectCarBase.h"

#include <vector>

namespace engine {
class Transform;
}
class CarInfor;
class CarModel;
class DataManager;

class SelectCarEvent : public popupBase, public UISelectCarBase {
public:
    engine::Ref<CarInfor> carInfo;
    engine::Ref<UISelectCar> Item;  // the cell template (kept inactive)
    engine::Ref<engine::Transform> Content;
    std::vector<engine::Ref<UISelectCar>> _uISelectCarList;
    engine::Ref<UISelectCar> _currentCar;
    engine::Ref<DataManager> dataManager;

    void OnInit(DataManager* _dataManager);
    void OnSelectCar(UISelectCar* uISelectCar) override;
    void OnCarChange(UISelectCar* _carModel);
    void OnHideStart();
    CarModel* GetCurrentCarModel();

private:
    UISelectCar* First();
    void RefreshCells();
    std::vector<CarModel*> cellCars_;  // the car of each cell, bound to it at the first show
    bool bound_ = false;
};
