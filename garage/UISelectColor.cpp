/*
 * Hands a tapped cell to its colour shop. The click handler reads the shop at tap time, so setData
 * may run before or after Start.
 */
#include "garage/UISelectColor.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "garage/ColorShop.h"

void UISelectColor::Start() {
    if (!selectColorbtn) selectColorbtn = GetComponent<engine::Button>();
    engine::Button* button = selectColorbtn.get();
    if (!button) return;
    button->onClick.RemoveAllListeners();
    engine::Ref<UISelectColor> self(this);
    button->onClick.AddListener([self] {
        UISelectColor* cell = self.get();
        if (ColorShop* shop = cell ? cell->_colorShop.get() : nullptr) shop->OnColorChange(cell);
    });
}

void UISelectColor::setData(const ItemDataBase* model, UIShopBase* shop) {
    // A shop of another type casts to null, and a tap then does nothing.
    _colorShop = dynamic_cast<ColorShop*>(shop);
    UIItemBase::setData(model, shop);
}
