#pragma once
#include "foundation/data/ItemDataBase.h"

// A tyre and the template that shows it.
struct TireModel : ItemDataBase {
    std::string_view ItemTypeName() const override { return "Tire"; }
    std::string wheel;  // template name

    static void Fields(engine::JsonFields<TireModel>& f) {
        BaseFields(f);
        f("wheel", &TireModel::wheel);
    }
};
