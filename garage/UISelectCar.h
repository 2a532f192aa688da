#pragma once
// One car of a car picker's strip: its thumbnail, a lock while the car is not usable
// (neither owned nor rented), and a selected and a normal background. Tapping it tells
// its picker (UISelectCarBase). The picker binds the car right after instantiating the
// cell; the cell binds its own button when it starts. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class Image;
} // namespace engine
class CarModel;
class UISelectCarBase;

class UISelectCar : public engine::Component {
public:
    engine::Ref<engine::Image> CarThumb;
    engine::Ref<engine::Button> selectCarBtn;  // empty: the cell's own button
    engine::Ref<engine::GameObject> carLock;
    engine::Ref<engine::GameObject> bgChoose, bgDefault;

    void Start() override;

    void OnSelectCar();
    void setData(CarModel* car, UISelectCarBase* picker);
    void UpdateUnlockStatus(bool usable);
    void Active();
    void DeActive();
    // Marks the car owned and the cell selected and unlocked; saving is the caller's.
    void OnBuySuccess(CarModel* car);

    CarModel* carData() const { return _carData; }
    UISelectCarBase* carGarage() const;

private:
    CarModel* _carData = nullptr;  // an entry of the data hub's catalogue copy
    UISelectCarBase* picker_ = nullptr;
    engine::Ref<engine::Component> pickerAlive_;  // the picker as a component, for its lifetime
};
