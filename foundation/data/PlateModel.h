#pragma once
// A licence plate: its template and the colour of the plate text.
#include "engine/core/Color.h"
#include "foundation/data/ItemDataBase.h"

struct PlateModel : ItemDataBase {
    std::string_view ItemTypeName() const override { return "Plate"; }
    std::string prefab;  // template name
    engine::Color colorOfNumber = engine::Color::black;

    static void Fields(engine::JsonFields<PlateModel>& f) {
        BaseFields(f);
        f("prefab", &PlateModel::prefab)("colorOfNumber", &PlateModel::colorOfNumber);
    }
};
