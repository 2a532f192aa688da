#pragma once
// The languages the first-run popup offers, in button order.
#include "engine/io/JsonMap.h"
#include "foundation/data/EnumJson.h"
#include "screens/LanguageModel.h"

#include <vector>

struct LanguageData {
    std::vector<LanguageModel> listLanguage;

    static void Fields(engine::JsonFields<LanguageData>& f) { f("listLanguage", &LanguageData::listLanguage); }
};
