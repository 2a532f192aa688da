#pragma once
#include <string>

// The saved twin of a car's upgrade line (UpgradeItem): the level bought, the limit and
// the stat's base value travel with the save and replace the catalogue's on load.
struct UpgradeSaveItem {
    std::string name;  // "max_speed", "accel", "handling" or "nitro"
    int id = 0;
    int level = 0;     // upgrades bought
    int maxLevel = 0;
    float valueBase = 0;

    bool operator==(const UpgradeSaveItem&) const = default;
};
