/*
 * Hands a tapped cell to its plate shop and shows or hides the selected background. The click
 * handler set in Start reads the shop that setData stored, at the moment of the tap.
 */
#include "garage/UISelectPlate.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "garage/PlateShop.h"

void UISelectPlate::Start() {
    if (!selectPlatebtn) selectPlatebtn = GetComponent<engine::Button>();
    engine::Button* button = selectPlatebtn.get();
    if (!button) return;
    button->onClick.RemoveAllListeners();
    engine::Ref<UISelectPlate> self(this);
    button->onClick.AddListener([self] {
        UISelectPlate* cell = self.get();
        if (PlateShop* shop = cell ? cell->_plateShop.get() : nullptr) shop->OnPlateChange(cell);
    });
}

void UISelectPlate::setData(const ItemDataBase* model, UIShopBase* shop) {
    // Null for a shop that is not a PlateShop, which leaves the button without effect.
    _plateShop = dynamic_cast<PlateShop*>(shop);
    UIItemBase::setData(model, shop);
}

void UISelectPlate::Active() {
    if (engine::GameObject* on = bgChoose.get()) on->SetActive(true);
}

void UISelectPlate::DeActive() {
    if (engine::GameObject* on = bgChoose.get()) on->SetActive(false);
}
