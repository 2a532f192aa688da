#pragma once
// Rasterises a flag design into RGBA pixels, 4x4 supersampled so edges are smooth.
#include "tools/flaggen/FlagTable.h"

#include <cstdint>
#include <vector>

namespace flaggen {

std::vector<uint8_t> Paint(const FlagDesign& flag, int width, int height);

} // namespace flaggen
