/*
 * Stores the two amounts and starts a label count on a change. The Update methods skip an equal
 * value, while the Set methods start a count regardless.
 */
#include "foundation/ui/UICurrency.h"

#include "engine/ui/Text.h"
#include "foundation/app/TextExtension.h"

namespace {
void Count(engine::Text* label, int from, int to) {
    TextExtension::DONumber(label, UICurrency::kCountSeconds, static_cast<float>(from), static_cast<float>(to),
                            nullptr);
}
} // namespace

void UICurrency::SetCurrentGold(int value) {
    // The count needs the old amount, so storing comes second. A new value set during a count from
    // 100 to 250 starts from 250, not from the number on screen at that moment.
    Count(goldValueText.get(), _currentGold, value);
    _currentGold = value;
}

void UICurrency::SetCurrentDiamond(int value) {
    Count(diaMondVaueText.get(), _currentDiamond, value);
    _currentDiamond = value;
}

void UICurrency::UpdateGoldValue(int value) {
    if (value != _currentGold) SetCurrentGold(value);
}

void UICurrency::UpdateDiamondValue(int value) {
    if (value != _currentDiamond) SetCurrentDiamond(value);
}

void UICurrency::ResetValue() {
    SetCurrentGold(0);
    SetCurrentDiamond(0);
}
