#pragma once
// The shop of licence plates, for gold, with the plate-number input; no stat bonus. The shared algorithm is ItemShop's; this names its data.
// Main thread only.
#include "foundation/data/PlateModel.h"
#include "garage/ItemShop.h"
#include "garage/UISelectPlate.h"

struct PlateKind {
    using Model = PlateModel;
    using Cell = UISelectPlate;
    static constexpr const char* kShopName = "PlateShop";
    static constexpr UnlockType kCurrency = UnlockType::Gold;
    static constexpr bool kHasPower = false;
    static std::vector<PlateModel>& Catalogue(DataManager& dm) { return dm.plateList.listPlate; }
    static auto& Entries(CarModel& car) { return car.plate; }
    static int& Equipped(CarModel& car) { return car.currentPlateIndex; }
    static std::optional<int> Price(const CarModel& car, [[maybe_unused]] int itemId) { return std::optional<int>(car.itemPricesList.platePrice); }
    static void Preview(GarageControler& showroom, const PlateModel* item) { showroom.OnSelectPlate(item); }
};

class PlateShop : public ItemShop<PlateKind> {
public:
    // The cell's button: select (preview, and equip when owned).
    void OnPlateChange(UISelectPlate* cell) { OnItemChange(cell); }
    // The equipped plate's preview goes back on the car, then the input closes with the shop.
    void OnHideShop() override;

protected:
    // The plate-number input shows with the shop and takes text only for an owned plate.
    void AfterSelect(bool owned) override;
    void BeforeBuySuccess() override;
};
