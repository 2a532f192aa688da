#include "foundation/ui/UICurrency.h"

#include "engine/ui/Text.h"

#include <string>

void UICurrency::UpdateGoldValue(int value) {
    currentGold = value;
    if (engine::Text* t = goldText.get()) t->SetText(std::to_string(value));
}

void UICurrency::UpdateDiamondValue(int value) {
    currentDiamond = value;
    if (engine::Text* t = diamondText.get()) t->SetText(std::to_string(value));
}

void UICurrency::ResetValue() {
    UpdateGoldValue(0);
    UpdateDiamondValue(0);
}
