/*
 * Paints one upgrade row from a line's level and price. Each call sets the button and coin both
 * ways, so a row that was full for one car becomes buyable again for another.
 */
#include "garage/UIUpgradeItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/NumberFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/data/UpgradeItem.h"

using namespace engine;

void UIUpgradeItem::OnUIChange(const UpgradeItem* item, int price) {
    if (!item) return;
    // Level 0 of 0 counts as full, which keeps it away from the division below; level 3 of 10
    // fills 0.3 of the bar.
    bool full = item->level >= item->maxLevel;
    if (Image* bar = process.get())
        bar->SetFillAmount(full ? 1.0f : Mathf::Clamp01(static_cast<float>(item->level) / static_cast<float>(item->maxLevel)));
    if (Button* b = m_button.get()) b->SetInteractable(!full);
    if (GameObject* coin = goldIcon.get()) coin->SetActive(!full);
    if (full) {
        // The value text keeps what it showed last.
        if (Text* t = priceText.get()) t->SetText("MAX");
        return;
    }
    // A base value of 200 shows as + 5.0, since 200 times 0.025 is 5.
    if (Text* t = valueExtra.get()) t->SetText(Format("+ {0:0.0}", item->valueBase * kValueStep));
    if (Text* t = priceText.get()) t->SetText(FormatNumber(price));
}
