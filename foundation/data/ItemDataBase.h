#pragma once
// One customisation item of a catalogue (colour, plate, rim, tyre, body kit). Ids run
// 1..n in catalogue order; ownership is kept per car (CarModel's lists), not here.
#include <string>
#include <string_view>

#include "engine/io/JsonMap.h"
#include "foundation/data/EnumJson.h"
#include "foundation/data/ExtraPowerType.h"

struct ItemDataBase {
    ItemDataBase() = default;
    ItemDataBase(const ItemDataBase&) = default;
    ItemDataBase& operator=(const ItemDataBase&) = default;
    ItemDataBase(ItemDataBase&&) = default;
    ItemDataBase& operator=(ItemDataBase&&) = default;
    virtual ~ItemDataBase() = default;

    // The kind's name as the gift popup shows it (the model's name without "Model").
    virtual std::string_view ItemTypeName() const { return "Item"; }

    std::string name;
    int itemId = 0;
    bool isOwner = false;     // unused by the catalogue
    std::string itemThumb;    // resource path of the picture; loaded by the screen that shows it
    ExtraPowerType powerType = ExtraPowerType::None;
    float extraPower = 0;     // percent bonus to powerType while equipped

protected:
    // The base fields, for the JSON mapping of each model.
    template <class R>
    static void BaseFields(engine::JsonFields<R>& f) {
        f("name", static_cast<std::string R::*>(&ItemDataBase::name))
         ("itemId", static_cast<int R::*>(&ItemDataBase::itemId))
         ("isOwner", static_cast<bool R::*>(&ItemDataBase::isOwner))
         ("itemThumb", static_cast<std::string R::*>(&ItemDataBase::itemThumb))
         ("powerType", static_cast<ExtraPowerType R::*>(&ItemDataBase::powerType))
         ("extraPower", static_cast<float R::*>(&ItemDataBase::extraPower));
    }
};
