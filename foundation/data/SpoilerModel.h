#pragma once
#include "foundation/data/ItemDataBase.h"

// A body kit and the template that shows it (body kit id 0 on a car means none).
struct SpoilerModel : ItemDataBase {
    std::string_view ItemTypeName() const override { return "Spoiler"; }
    std::string bodyKit;  // template name

    static void Fields(engine::JsonFields<SpoilerModel>& f) {
        BaseFields(f);
        f("bodyKit", &SpoilerModel::bodyKit);
    }
};
