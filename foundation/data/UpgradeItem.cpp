/*
 * Computes an upgraded stat: base 100, level 3 and scale 0.1 give 130.
 */
#include "foundation/data/UpgradeItem.h"

float UpgradeItem::GetcurentValue(float scaleValue) {
    if (level > maxLevel) level = maxLevel;
    return valueBase * (static_cast<float>(level) * scaleValue + 1.0f);
}
