#pragma once
// The shop of rims, for diamonds, each with its stat bonus. The shared algorithm is ItemShop's; this names its data.
// Main thread only.
#include "foundation/data/RimModel.h"
#include "garage/ItemShop.h"
#include "garage/UISelectRim.h"

struct RimKind {
    using Model = RimModel;
    using Cell = UISelectRim;
    static constexpr const char* kShopName = "RimShop";
    static constexpr UnlockType kCurrency = UnlockType::Diamond;
    static constexpr bool kHasPower = true;
    static std::vector<RimModel>& Catalogue(DataManager& dm) { return dm.rimList.listRims; }
    static auto& Entries(CarModel& car) { return car.rim; }
    static int& Equipped(CarModel& car) { return car.currentRimIndex; }
    static std::optional<int> Price(const CarModel& car, [[maybe_unused]] int itemId) { return ListedPrice(car.itemPricesList.rimPrice, itemId); }
    static void Preview(GarageControler& showroom, const RimModel* item) { showroom.OnSelectRim(item); }
};

class RimShop : public ItemShop<RimKind> {
public:
    // The cell's button: select (preview, and equip when owned).
    void OnChangeRim(UISelectRim* cell) { OnItemChange(cell); }
};
