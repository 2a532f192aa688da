#pragma once
// The saved state of one car of the catalogue: `id` is its carId and `isOwner` its
// ownership. Built from the live car just before each save; the lists are copies.
#include <vector>

#include "foundation/data/BodyKitSaveData.h"
#include "foundation/data/ColorSaveData.h"
#include "foundation/data/Itembase.h"
#include "foundation/data/PlateSaveData.h"
#include "foundation/data/RimSaveData.h"
#include "foundation/data/UpgradeSaveItem.h"
#include "foundation/data/WheelSaveData.h"

struct CarModelSaveData : Itembase {
    bool isRented = false;
    int rentCount = 0;
    int adsCount = 0;
    // Ids of the equipped items; body kit 0 means none.
    int currentColorIndex = 0;
    int currentWheelIndex = 0;
    int currentPlateIndex = 0;
    int currentBodykitIndex = 0;
    int currentRimIndex = 0;
    std::vector<UpgradeSaveItem> upgrade;
    std::vector<ColorSaveData> color;
    std::vector<WheelSaveData> wheel;
    std::vector<PlateSaveData> plate;
    std::vector<BodyKitSaveData> bodyKit;
    std::vector<RimSaveData> rim;

    bool operator==(const CarModelSaveData&) const = default;
};
