#pragma once
// A cell of the WheelShop: its button selects the item in the shop.
#include "garage/UIItemBase.h"

namespace engine {
class Button;
}
class WheelShop;

class UISelectWheel : public UIItemBase {
public:
    engine::Ref<engine::Button> selectWheelbtn;
    engine::Ref<WheelShop> _wheelShop;

    // Takes its own button when none is set and binds it to the shop's select.
    void Start() override;
    void setData(const ItemDataBase* model, UIShopBase* shop) override;
};
