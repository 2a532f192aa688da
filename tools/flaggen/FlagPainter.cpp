/*
 * Turns a flag design into pixels by testing sample points against its shapes and averaging the
 * colours found. Paint() walks the pixels and asks Inside() about each shape, which works in
 * fractions of the flag's width and height.
 */
#include "tools/flaggen/FlagPainter.h"

#include <algorithm>
#include <cmath>

namespace flaggen {
namespace {

// The sign tells on which side of the line a-b the point lies; zero means on the line.
float Edge(float ax, float ay, float bx, float by, float px, float py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// Whether point (x, y) in flag fractions lies in the shape; `aspect` = width / height.
bool Inside(const Shape& s, float x, float y, float aspect) {
    const float* v = s.v;
    switch (s.kind) {
    // The far edges are excluded, so a sample on the border of two adjoining stripes belongs to
    // just one.
    case ShapeKind::Rect: return x >= v[0] && x < v[2] && y >= v[1] && y < v[3];
    case ShapeKind::Disc: {
        // Scaling by aspect measures x in flag heights, which keeps the disc round: at aspect 1.5,
        // 0.2 of the width is 0.3 heights.
        float dx = (x - v[0]) * aspect, dy = y - v[1];
        return dx * dx + dy * dy <= v[2] * v[2];
    }
    case ShapeKind::Triangle: {
        float d1 = Edge(v[0], v[1], v[2], v[3], x, y), d2 = Edge(v[2], v[3], v[4], v[5], x, y),
              d3 = Edge(v[4], v[5], v[0], v[1], x, y);
        // Mixed signs mean outside, so either corner order works.
        bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
        return !(neg && pos);
    }
    case ShapeKind::Cross: {
        float half = v[2] / 2;
        return std::fabs(y - v[1]) <= half || std::fabs((x - v[0]) * aspect) <= half;
    }
    }
    return false;
}

} // namespace

std::vector<uint8_t> Paint(const FlagDesign& flag, int width, int height) {
    constexpr int kSamples = 4;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
    for (int py = 0; py < height; ++py)
        for (int pxi = 0; pxi < width; ++pxi) {
            float acc[3] = {0, 0, 0};
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    float x = (pxi + (sx + 0.5f) / kSamples) / width;
                    float y = (py + (sy + 0.5f) / kSamples) / height;
                    Rgb c = flag.field;
                    // Later shapes cover earlier ones.
                    for (const Shape& s : flag.shapes)
                        if (Inside(s, x, y, aspect)) c = s.color;
                    acc[0] += c.r;
                    acc[1] += c.g;
                    acc[2] += c.b;
                }
            uint8_t* p = &px[(static_cast<size_t>(py) * width + pxi) * 4];
            // The half rounds: an even mix of 0 and 255 averages 127.5 and gives 128.
            for (int i = 0; i < 3; ++i)
                p[i] = static_cast<uint8_t>(std::clamp(acc[i] / (kSamples * kSamples) + 0.5f, 0.0f, 255.0f));
            p[3] = 255;
        }
    return px;
}

} // namespace flaggen
