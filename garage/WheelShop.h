#pragma once
// The shop of tyres, for diamonds, each with its stat bonus. The shared algorithm is ItemShop's; this names its data.
// Main thread only.
#include "foundation/data/TireModel.h"
#include "garage/ItemShop.h"
#include "garage/UISelectWheel.h"

struct WheelKind {
    using Model = TireModel;
    using Cell = UISelectWheel;
    static constexpr const char* kShopName = "WheelShop";
    static constexpr UnlockType kCurrency = UnlockType::Diamond;
    static constexpr bool kHasPower = true;
    static std::vector<TireModel>& Catalogue(DataManager& dm) { return dm.wheelList.listWheels; }
    static auto& Entries(CarModel& car) { return car.wheel; }
    static int& Equipped(CarModel& car) { return car.currentWheelIndex; }
    static std::optional<int> Price(const CarModel& car, [[maybe_unused]] int itemId) { return ListedPrice(car.itemPricesList.wheelPrice, itemId); }
    static void Preview(GarageControler& showroom, const TireModel* item) { showroom.OnSelectWheel(item); }
};

class WheelShop : public ItemShop<WheelKind> {
public:
    // The cell's button: select (preview, and equip when owned).
    void OnWheelChange(UISelectWheel* cell) { OnItemChange(cell); }
};
