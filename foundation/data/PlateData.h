/*
 * Holds the plates in one vector and binds it to the JSON key "listPlate".
 */
#pragma once
// The licence-plate catalogue.
#include <vector>

#include "foundation/data/PlateModel.h"

struct PlateData {
    std::vector<PlateModel> listPlate;

    static void Fields(engine::JsonFields<PlateData>& f) { f("listPlate", &PlateData::listPlate); }
};
