/*
 * Fills one result row, skipping widgets that are not set; a record without a flag leaves the flag
 * sprite as it was, and _isDefault picks the plain colour over the highlight.
 */
#include "screens/UIPlayerResultItem.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/app/Helpers.h"

void UIPlayerResultItem::SetText(const PlayerResultStats& playerResult, bool _isDefault) {
    if (engine::Text* t = playerName.get()) t->SetText(playerResult._name);
    if (engine::Text* t = playerTime.get()) t->SetText(Helpers::FormatSeconds(playerResult._timeRace));
    if (engine::Image* flag = playerFlag.get(); flag && playerResult._flag) flag->sprite = playerResult._flag;
    if (engine::Image* bg = backGround.get()) bg->color = _isDefault ? defaultColor : activeColor;
}
