/*
 * Hands a tapped cell to its rim shop, which setData stores and the click handler from Start reads
 * at tap time.
 */
#include "garage/UISelectRim.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "garage/RimShop.h"

void UISelectRim::Start() {
    if (!selectRimbtn) selectRimbtn = GetComponent<engine::Button>();
    engine::Button* button = selectRimbtn.get();
    if (!button) return;
    // Clearing first keeps one tap from reaching the shop twice if Start runs again.
    button->onClick.RemoveAllListeners();
    engine::Ref<UISelectRim> self(this);
    button->onClick.AddListener([self] {
        UISelectRim* cell = self.get();
        if (RimShop* shop = cell ? cell->_RimShop.get() : nullptr) shop->OnChangeRim(cell);
    });
}

void UISelectRim::setData(const ItemDataBase* model, UIShopBase* shop) {
    _RimShop = dynamic_cast<RimShop*>(shop);
    UIItemBase::setData(model, shop);
}
