#pragma once
// A cell of the ColorShop: its button selects the item in the shop.
#include "garage/UIItemBase.h"

namespace engine {
class Button;
}
class ColorShop;

class UISelectColor : public UIItemBase {
public:
    engine::Ref<engine::Button> selectColorbtn;
    engine::Ref<ColorShop> _colorShop;

    // Takes its own button when none is set and binds it to the shop's select.
    void Start() override;
    void setData(const ItemDataBase* model, UIShopBase* shop) override;
};
