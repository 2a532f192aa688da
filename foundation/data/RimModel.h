#pragma once
#include "foundation/data/ItemDataBase.h"

// A rim and the template that shows it.
struct RimModel : ItemDataBase {
    std::string_view ItemTypeName() const override { return "Rim"; }
    std::string rim;  // template name

    static void Fields(engine::JsonFields<RimModel>& f) {
        BaseFields(f);
        f("rim", &RimModel::rim);
    }
};
