#pragma once
// One language of the first-run language popup.
#include "engine/io/JsonMap.h"
#include "foundation/data/EnumJson.h"

#include <string>

struct LanguageModel {
    int ID = 0;          // 1-based position in the list
    std::string name;    // the language name the localisation service knows
    std::string thumb;   // the flag picture's name

    static void Fields(engine::JsonFields<LanguageModel>& f) {
        f("ID", &LanguageModel::ID)("name", &LanguageModel::name)("thumb", &LanguageModel::thumb);
    }
};
