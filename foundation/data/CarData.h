#pragma once
// The car catalogue: every car in catalogue order (carId = position + 1) and the base
// values its upgrade lines were authored from. The data hub's working copy also carries
// the player's per-car state; the save merges into it and is rebuilt from it.
#include <vector>

#include "engine/io/JsonMap.h"
#include "foundation/data/EnumJson.h"
#include "foundation/data/CarModel.h"
#include "foundation/data/CarModelSaveData.h"

class CarData {
public:
    int numberCarDefault = 1;  // cars owned from the start
    float speedBase = 0;
    float accelbase = 0;
    float handlingbase = 0;
    float nitrobase = 0;
    // Screens, popups and the race keep CarModel* into this list (the data hub's copy)
    // for as long as they live. That holds because the list is filled once, when the
    // data loads, and never grows, shrinks or is replaced afterwards: code that must add
    // or drop cars at run time has to refer to them by carId instead.
    std::vector<CarModel> listCars;

    // Merges saved state by car id and item id. Unknown car and item ids are skipped;
    // cars the save does not name keep their state. Each upgrade line comes from the
    // save when the save has a line of that name (a negative level reads as 0, a base
    // value that is not finite keeps the catalogue's), else the catalogue's line stays.
    // A saved equipped id counts only when the car lists that item (body kit 0 = none
    // always counts); otherwise the car keeps the id it has.
    void UpdateFromSaveData(const std::vector<CarModelSaveData>& saveData);

    // One save record per catalogue car, in catalogue order.
    std::vector<CarModelSaveData> saveDataList() const;

    void UnlockAll();

    static void Fields(engine::JsonFields<CarData>& f) {
        f("numberCarDefault", &CarData::numberCarDefault)("speedBase", &CarData::speedBase)
         ("accelbase", &CarData::accelbase)("handlingbase", &CarData::handlingbase)
         ("nitrobase", &CarData::nitrobase)("listCars", &CarData::listCars);
    }
};
