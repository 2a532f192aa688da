#pragma once
#include <string>

// One live upgrade line of a car (held by its catalogue entry); saved as UpgradeSaveItem.
struct UpgradeItem {
    std::string name;  // "max_speed", "accel", "handling" or "nitro"
    int id = 0;
    int level = 0;     // upgrades bought
    int maxLevel = 0;
    float valueBase = 0;  // the stat's base value

    // Clamps `level` down to `maxLevel` (and keeps the clamped level), then gives
    // valueBase * (level * scaleValue + 1).
    float GetcurentValue(float scaleValue);
};
