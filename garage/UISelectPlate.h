#pragma once
// A cell of the PlateShop: its button selects the item in the shop.
#include "garage/UIItemBase.h"

namespace engine {
class Button;
}
class PlateShop;

class UISelectPlate : public UIItemBase {
public:
    engine::Ref<engine::Button> selectPlatebtn;
    engine::Ref<PlateShop> _plateShop;

    // Takes its own button when none is set and binds it to the shop's select.
    void Start() override;
    void setData(const ItemDataBase* model, UIShopBase* shop) override;
    // Only the selected background changes; the normal one stays as it is.
    void Active() override;
    void DeActive() override;
};
