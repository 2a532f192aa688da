/*
 * Hands a tapped cell to its wheel shop, which setData stores and the click handler from Start
 * reads at tap time.
 */
#include "garage/UISelectWheel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "garage/WheelShop.h"

void UISelectWheel::Start() {
    if (!selectWheelbtn) selectWheelbtn = GetComponent<engine::Button>();
    engine::Button* button = selectWheelbtn.get();
    if (!button) return;
    button->onClick.RemoveAllListeners();
    // The handler keeps a handle instead of a raw this, so a tap finds null once the cell is gone.
    engine::Ref<UISelectWheel> self(this);
    button->onClick.AddListener([self] {
        UISelectWheel* cell = self.get();
        if (WheelShop* shop = cell ? cell->_wheelShop.get() : nullptr) shop->OnWheelChange(cell);
    });
}

void UISelectWheel::setData(const ItemDataBase* model, UIShopBase* shop) {
    _wheelShop = dynamic_cast<WheelShop*>(shop);
    UIItemBase::setData(model, shop);
}
