#pragma once
// The shop of body kits (spoilers), for diamonds, each with its stat bonus; id 0 on a car is no kit. The shared algorithm is ItemShop's; this names its data.
// Main thread only.
#include "foundation/data/SpoilerModel.h"
#include "garage/ItemShop.h"
#include "garage/UISelectBodyKit.h"

struct BodyKitKind {
    using Model = SpoilerModel;
    using Cell = UISelectBodyKit;
    static constexpr const char* kShopName = "BodyKitShop";
    static constexpr UnlockType kCurrency = UnlockType::Diamond;
    static constexpr bool kHasPower = true;
    static std::vector<SpoilerModel>& Catalogue(DataManager& dm) { return dm.bodyKitList.listBody; }
    static auto& Entries(CarModel& car) { return car.bodyKit; }
    static int& Equipped(CarModel& car) { return car.currentBodykitIndex; }
    static std::optional<int> Price(const CarModel& car, [[maybe_unused]] int itemId) { return ListedPrice(car.itemPricesList.bodyKitPrice, itemId); }
    static void Preview(GarageControler& showroom, const SpoilerModel* item) { showroom.OnSelectBody(item); }
};

class BodyKitShop : public ItemShop<BodyKitKind> {
public:
    // The cell's button: select (preview, and equip when owned).
    void OnBodyChange(UISelectBodyKit* cell) { OnItemChange(cell); }
    // The cell of that kit scrolled into view at once, for the claim-spoiler lesson's
    // pointer; null when no cell has the id.
    engine::RectTransform* GetSpoilerItem(int _id);
};
