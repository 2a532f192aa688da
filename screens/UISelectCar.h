#pragma once
// For now a stand-in for the car list's picker interface and cell, with only what the
// event car picker uses: the cell shows its car's name, reports a tap to its owner and
// shows whether it is the chosen one. The car-list issue brings the real cell (thumbnail,
// price, lock) and the garage list; the event picker then takes those.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class Text;
} // namespace engine
class CarModel;
class UISelectCar;

class UISelectCarBase {
public:
    virtual ~UISelectCarBase() = default;
    virtual void OnSelectCar(UISelectCar* cell) = 0;
};

class UISelectCar : public engine::Component {
public:
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::GameObject> activeObject;  // the highlight of the chosen cell
    engine::Ref<engine::GameObject> lockObject;
    engine::Ref<engine::Button> button;
    CarModel* carModel = nullptr;
    UISelectCarBase* owner = nullptr;

    void Start() override;
    void setData(CarModel* car, UISelectCarBase* _owner);
    void UpdateUnlockStatus(bool unlocked);
    void Active();
    void DeActive();
    void OnClick();
};
