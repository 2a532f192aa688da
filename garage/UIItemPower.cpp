/*
 * Writes an item's stat bonus into the power panel and controls when the panel is visible.
 */
#include "garage/UIItemPower.h"

#include "engine/core/GameObject.h"
#include "engine/core/NumberFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "foundation/data/ItemDataBase.h"

void UIItemPower::SetStats(const ItemDataBase* item) {
    engine::Image* image = icon.get();
    engine::Text* text = valueText.get();
    // Checked before the panel is opened, so a call that cannot fill it leaves its visibility
    // unchanged.
    if (!item || !image || !text) return;
    if (engine::GameObject* panel = infor.get()) panel->SetActive(true);
    // The tag is upper-cased with the rest; rich-text tags are read in any case.
    text->SetText(engine::utf8::UpperAscii(
        engine::Format("{0} <color=#33FF33>+{1}%</color>", ToString(item->powerType), item->extraPower)));
    // Power types count from 1 and the icons from 0: type 1 takes entry 0. A type without an icon
    // keeps the current sprite.
    int index = static_cast<int>(item->powerType) - 1;
    if (index >= 0 && static_cast<size_t>(index) < powerIconList.size() && powerIconList[static_cast<size_t>(index)])
        image->sprite = powerIconList[static_cast<size_t>(index)];
}

void UIItemPower::ShowLastInfor(bool show) {
    if (engine::GameObject* panel = infor.get()) panel->SetActive(show);
}

// Closes the panel so that re-enabling does not bring back the old item's line; SetStats or
// ShowLastInfor(true) opens it again.
void UIItemPower::OnDisable() {
    if (engine::GameObject* panel = infor.get()) panel->SetActive(false);
}
