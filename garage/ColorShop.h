#pragma once
// The shop of paint colours, for gold; no stat bonus. The shared algorithm is ItemShop's; this names its data.
// Main thread only.
#include "foundation/data/ColorModel.h"
#include "garage/ItemShop.h"
#include "garage/UISelectColor.h"

struct ColorKind {
    using Model = ColorModel;
    using Cell = UISelectColor;
    static constexpr const char* kShopName = "ColorShop";
    static constexpr UnlockType kCurrency = UnlockType::Gold;
    static constexpr bool kHasPower = false;
    static std::vector<ColorModel>& Catalogue(DataManager& dm) { return dm.colorDatas.listColor; }
    static auto& Entries(CarModel& car) { return car.color; }
    static int& Equipped(CarModel& car) { return car.currentColorIndex; }
    static std::optional<int> Price(const CarModel& car, [[maybe_unused]] int itemId) { return std::optional<int>(car.itemPricesList.colorPrice); }
    static void Preview(GarageControler& showroom, const ColorModel* item) { showroom.OnSelectColor(item); }
};

class ColorShop : public ItemShop<ColorKind> {
public:
    // The cell's button: select (preview, and equip when owned).
    void OnColorChange(UISelectColor* cell) { OnItemChange(cell); }
};
