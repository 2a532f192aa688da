#pragma once
// A cell of the RimShop: its button selects the item in the shop.
#include "garage/UIItemBase.h"

namespace engine {
class Button;
}
class RimShop;

class UISelectRim : public UIItemBase {
public:
    engine::Ref<engine::Button> selectRimbtn;
    engine::Ref<RimShop> _RimShop;

    // Takes its own button when none is set and binds it to the shop's select.
    void Start() override;
    void setData(const ItemDataBase* model, UIShopBase* shop) override;
};
