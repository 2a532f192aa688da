/*
 * Draws small pictures pixel by pixel. Each shape function gives Paint a size and a function from
 * a position to a colour, and Paint samples it and makes the sprite. Positions are fractions of
 * the picture, with v growing downwards, so a shape's proportions don't depend on its pixel size.
 * Transparent pixels cut out the shapes that aren't rectangles.
 */
#include "scenes/PopupSprites.h"

#include "engine/render/Texture.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>

using namespace engine;

namespace PopupSprites {

SpritePtr Paint(int w, int h, const std::function<Color(float u, float v)>& paint) {
    // Four bytes a pixel, in the order red, green, blue, alpha. The cast comes first so that the
    // product is worked out in size_t and not in int.
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Samples pixel centres, so u and v never reach 0 or 1: a 4 wide picture is read at
            // 0.125, 0.375, 0.625 and 0.875.
            Color c = paint((static_cast<float>(x) + 0.5f) / w, (static_cast<float>(y) + 0.5f) / h);
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            // Clamped first, because converting a float outside the byte's range is undefined. The
            // fraction is dropped, so 0.5 becomes 127.
            p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255);
            p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255);
            p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255);
            p[3] = static_cast<uint8_t>(std::clamp(c.a, 0.0f, 1.0f) * 255);
        }
    return Sprite::Create(Texture::FromPixels(w, h, px));
}

namespace {

Color Shade(Color c, float k) { return Color(c.r * k, c.g * k, c.b * k, c.a); }

} // namespace

SpritePtr Solid(Color color) {
    return Paint(4, 4, [color](float, float) { return color; });
}

SpritePtr Disc(Color fill) {
    return Paint(64, 64, [fill](float u, float v) {
        // Doubled so that 1 is the circle touching the picture's edges; the corners beyond it stay
        // clear.
        float d = std::hypot(u - 0.5f, v - 0.5f) * 2;
        if (d > 1) return Color(0, 0, 0, 0);
        return d > 0.78f ? Shade(fill, 0.7f) : fill;
    });
}

SpritePtr WheelFace(const std::vector<Color>& colors) {
    const float n = static_cast<float>(colors.empty() ? 1 : colors.size());
    // The colours are captured by reference, which holds because Paint makes its last call to this
    // function before it returns. An empty list gives a plain grey face with the rim.
    return Paint(256, 256, [&colors, n](float u, float v) {
        float dx = u - 0.5f, dy = 0.5f - v;  // y up
        float d = std::hypot(dx, dy) * 2;
        if (d > 1) return Color(0, 0, 0, 0);
        if (d > 0.93f) return Color(0.95f, 0.78f, 0.25f, 1);  // rim
        if (colors.empty()) return Color(0.3f, 0.3f, 0.35f, 1);
        // Counter-clockwise from straight up, in sector widths, centred on each sector.
        float deg = std::atan2(-dx, dy) * 180.0f / 3.14159265f;
        if (deg < 0) deg += 360;
        // The added half makes wedge 0 straddle straight up, and the modulo brings the last half
        // wedge back to it. With 8 colours a wedge is 45 degrees: 350 / 45 + 0.5 is 8.28, floored
        // to 8, which wraps to 0.
        int i = static_cast<int>(std::floor(deg / (360.0f / n) + 0.5f)) % static_cast<int>(n);
        return colors[static_cast<size_t>(i)];
    });
}

SpritePtr Pointer(Color color) {
    return Paint(64, 80, [color](float u, float v) {
        // Wide at the top, the tip at the bottom.
        float half = 0.5f * (1 - v);
        // Halfway down, half is 0.25, so the triangle covers u from 0.25 to 0.75. The outer 0.06
        // on each side is darker, and near the tip, where half is below 0.06, the whole width is.
        return std::abs(u - 0.5f) <= half ? (std::abs(u - 0.5f) > half - 0.06f ? Shade(color, 0.6f) : color)
                                          : Color(0, 0, 0, 0);
    });
}

SpritePtr Flag(const std::string& name) {
    using Stripes = std::vector<Color>;
    const Color white(1, 1, 1, 1), red(0.85f, 0.12f, 0.15f, 1), blue(0.0f, 0.22f, 0.6f, 1), black(0.05f, 0.05f, 0.05f, 1),
        gold(1, 0.8f, 0.0f, 1), green(0.0f, 0.45f, 0.2f, 1), yellow(1, 0.77f, 0.0f, 1), sky(0.05f, 0.37f, 0.69f, 1);
    struct Design {
        Stripes stripes;
        bool vertical;
    };
    // Stripes run left to right when vertical is true, else top to bottom, all equally wide. A
    // repeated colour makes a wider band: the two yellows fill the middle half.
    static const std::map<std::string, Design> designs = {
        {"Flags/FR", {{blue, white, red}, true}},
        {"Flags/DE", {{black, red, gold}, false}},
        {"Flags/ES", {{red, yellow, yellow, red}, false}},
        {"Flags/PT", {{green, red, red}, true}},
        {"Flags/IT", {{green, white, red}, true}},
        {"Flags/RU", {{white, blue, red}, false}},
        {"Flags/GR", {{sky, white, sky, white, sky, white, sky, white, sky}, false}},
        {"Flags/GB", {{blue}, false}},
    };
    auto it = designs.find(name);
    if (it == designs.end()) return nullptr;
    const Design d = it->second;
    const bool cross = name == "Flags/GB";
    return Paint(90, 60, [d, cross, red, white](float u, float v) {
        if (cross) {
            // A blue field with a red cross on white, and the diagonals.
            float du = std::abs(u - 0.5f), dv = std::abs(v - 0.5f);
            // The tests run from the top layer down: the red cross hides its white border, which
            // hides the diagonals. What matches none falls through to the single blue stripe.
            if (du < 0.06f || dv < 0.09f) return red;
            if (du < 0.11f || dv < 0.17f) return white;
            if (std::abs(du * 0.667f - dv) < 0.05f) return white;
        }
        float at = d.vertical ? u : v;
        // With nine stripes, v = 0.5 gives 4.5 and so stripe 4. The min keeps a position of
        // exactly 1 on the last stripe.
        size_t i = std::min(d.stripes.size() - 1, static_cast<size_t>(at * static_cast<float>(d.stripes.size())));
        return d.stripes[i];
    });
}

} // namespace PopupSprites
