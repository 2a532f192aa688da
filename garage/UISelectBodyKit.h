#pragma once
// A cell of the BodyKitShop: its button selects the item in the shop.
#include "garage/UIItemBase.h"

namespace engine {
class Button;
}
class BodyKitShop;

class UISelectBodyKit : public UIItemBase {
public:
    engine::Ref<engine::Button> selectBodybtn;
    engine::Ref<BodyKitShop> _bodyKitShop;

    // Takes its own button when none is set and binds it to the shop's select.
    void Start() override;
    void setData(const ItemDataBase* model, UIShopBase* shop) override;
    // Also grows the picture to 1.1 while selected.
    void Active() override;
    void DeActive() override;
};
