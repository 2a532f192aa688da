#pragma once
// Country flags as simple geometry: a field colour and shapes drawn over it in order,
// in fractions of the flag (x from the left, y from the top). Close enough to be told
// apart at 64 pixels; not a heraldic reference.
#include <cstdint>
#include <string>
#include <vector>

namespace flaggen {

struct Rgb {
    uint8_t r, g, b;
};

enum class ShapeKind {
    Rect,      // x0, y0, x1, y1
    Disc,      // centre x, centre y, radius (in flag heights)
    Triangle,  // three corners: x0, y0, x1, y1, x2, y2
    Cross,     // centre x, centre y, arm thickness (in flag heights): a full-width cross
};

struct Shape {
    ShapeKind kind;
    Rgb color;
    float v[6];
};

struct FlagDesign {
    std::string code;  // ISO 3166-1 alpha-2
    Rgb field;
    std::vector<Shape> shapes;
};

const std::vector<FlagDesign>& Designs();

} // namespace flaggen
