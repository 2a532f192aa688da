#pragma once

// One pick-up of a level.
struct ItemDetail {
    int itemType = 0;     // 1-based pick-up type
    int itemPostion = 0;  // road units
    int itemLane = 0;     // 1-based lane

    bool operator==(const ItemDetail&) const = default;
};
