/*
 * Holds the paint records and maps them to the JSON key "listColor".
 */
#pragma once
// The paint catalogue.
#include <vector>

#include "foundation/data/ColorModel.h"

struct ColorDatas {
    std::vector<ColorModel> listColor;

    static void Fields(engine::JsonFields<ColorDatas>& f) { f("listColor", &ColorDatas::listColor); }
};
