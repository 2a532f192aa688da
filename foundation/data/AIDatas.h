#pragma once
// The AI car list; the data hub groups it by kind and group.
#include <vector>

#include "foundation/data/AIData.h"

struct AIDatas {
    std::vector<AIData> listAI;

    static void Fields(engine::JsonFields<AIDatas>& f) { f("listAI", &AIDatas::listAI); }
};
