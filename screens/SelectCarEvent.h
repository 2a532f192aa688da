#pragma once
// The event's car picker: one cell per car won in events, each offered whether owned or
// not; the chosen car shows in the showroom and in the stats panel. Showing the picker
// chooses the first cell; hiding it forgets the choice. Main thread only.
#include "foundation/ui/popupBase.h"
#include "screens/UISelectCar.h"

#include <functional>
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
    std::function<UISelectCar*(engine::Transform* parent)> Item;  // the cell template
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
    bool bound_ = false;
};
