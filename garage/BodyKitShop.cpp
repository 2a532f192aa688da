/*
 * Scrolls the shop's list to one kit's cell; an unknown id returns before the scroll, leaving the
 * list still.
 */
#include "garage/BodyKitShop.h"

#include "engine/ui/ScrollRect.h"

engine::RectTransform* BodyKitShop::GetSpoilerItem(int _id) {
    UISelectBodyKit* cell = FindCell(_id);
    if (!cell) return nullptr;
    engine::RectTransform* rect = engine::RectTransform::Of(cell->transform());
    Helpers::BringChildIntoView(rect, contentPanel.get(), viewport.get(), scrollRect.get(), true, 0);
    return rect;
}
