#pragma once
// One catalogue item of one car in the save file: whether the player owns it for that
// car. The five item records (colours, tyres, plates, body kits, rims) add no field.
struct Itembase {
    int id = 0;  // catalogue id of the item (of the car, in CarModelSaveData)
    bool isOwner = false;

    bool operator==(const Itembase&) const = default;
};
