/*
 * Adds to the base cell a button that reports to the body-kit shop and a picture that grows while
 * selected.
 */
#include "garage/UISelectBodyKit.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "garage/BodyKitShop.h"

void UISelectBodyKit::Start() {
    if (!selectBodybtn) selectBodybtn = GetComponent<engine::Button>();
    engine::Button* button = selectBodybtn.get();
    if (!button) return;
    button->onClick.RemoveAllListeners();
    engine::Ref<UISelectBodyKit> self(this);
    // Cell and shop are looked up at the tap, so the button may be bound before setData supplies
    // the shop.
    button->onClick.AddListener([self] {
        UISelectBodyKit* cell = self.get();
        if (BodyKitShop* shop = cell ? cell->_bodyKitShop.get() : nullptr) shop->OnBodyChange(cell);
    });
}

void UISelectBodyKit::setData(const ItemDataBase* model, UIShopBase* shop) {
    // A shop of another type casts to null, and taps then do nothing.
    _bodyKitShop = dynamic_cast<BodyKitShop*>(shop);
    UIItemBase::setData(model, shop);
}

namespace {
constexpr float kGrowTime = 0.02f;  // s
}

void UISelectBodyKit::Active() {
    UIItemBase::Active();
    if (engine::Image* thumb = iconItemThumb.get()) engine::DOScale(thumb->transform(), 1.1f, kGrowTime);
}

// Returns the picture to 1.0, undoing the 1.1 set by Active.
void UISelectBodyKit::DeActive() {
    UIItemBase::DeActive();
    if (engine::Image* thumb = iconItemThumb.get()) engine::DOScale(thumb->transform(), 1.0f, kGrowTime);
}
