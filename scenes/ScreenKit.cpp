/*
 * Pictures are computed pixel by pixel into RGBA buffers and turned into sprites, so these screens
 * need no image files for them. One path tests a shape at sample points and stores the coverage as
 * alpha; the other blends a sky gradient with an optional disc and stays opaque. Both end in the
 * same helper, which yields a null sprite when the texture can't be made. Nothing is cached: each
 * call makes a new texture, so a caller that needs a picture several times should keep the sprite
 * and share it. Frames are made of four panels instead of pixels.
 */
#include "scenes/ScreenKit.h"

#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace engine;

namespace ScreenKit {
namespace {

constexpr int kSize = 64;

bool InBox(float x, float y, float x0, float y0, float x1, float y1) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }

// Coverage of one point of a picture, in the unit square with y up, centre (0.5, 0.5);
// texture rows run from the top.
bool Covers(Picture p, float x, float y) {
    float cx = x - 0.5f, cy = y - 0.5f, r = std::sqrt(cx * cx + cy * cy);
    switch (p) {
    case Picture::Clock: {
        if (r > 0.36f && r < 0.46f) return true;
        bool hourHand = std::fabs(cx) < 0.04f && cy > -0.02f && cy < 0.26f;
        bool minuteHand = std::fabs(cy) < 0.04f && cx > -0.02f && cx < 0.2f;
        return hourHand || minuteHand || r < 0.06f;
    }
    case Picture::Heart: {
        // The heart is the curve (x² + y² - 1)³ - x²y³ <= 0. Scaling by 2.6 fits it into the unit
        // square, and the 0.25 moves it down by about 0.1 so that its tip and lobes both stay
        // inside.
        float hx = cx * 2.6f, hy = cy * 2.6f + 0.25f;
        float a = hx * hx + hy * hy - 1;
        return a * a * a - hx * hx * hy * hy * hy <= 0;
    }
    case Picture::Car: {
        bool body = InBox(x, y, 0.06f, 0.3f, 0.94f, 0.52f);
        bool cabin = InBox(x, y, 0.26f + (0.52f - y) * 0.4f, 0.5f, 0.72f - (y - 0.5f) * 0.5f, 0.7f);
        auto wheel = [&](float wx) { return std::hypot(x - wx, y - 0.3f) < 0.11f; };
        return body || cabin || wheel(0.27f) || wheel(0.73f);
    }
    case Picture::House: {
        // The second box cuts the doorway out of the walls.
        bool walls = InBox(x, y, 0.2f, 0.12f, 0.8f, 0.55f) && !InBox(x, y, 0.42f, 0.12f, 0.58f, 0.38f);
        // The roof's half width shrinks with height: about 0.4 at y 0.52, which overhangs the
        // walls' 0.3, and 0 at the ridge at 0.9.
        bool roof = y >= 0.52f && y <= 0.9f && std::fabs(cx) <= (0.9f - y) * 1.05f;
        return walls || roof;
    }
    case Picture::Arrow: {
        bool shaft = InBox(x, y, 0.12f, 0.42f, 0.6f, 0.58f);
        // The head is 0.36 to each side of the axis at x 0.5 and closes to a point at 0.9; it
        // overlaps the shaft up to 0.6, so no gap shows.
        bool head = x >= 0.5f && x <= 0.9f && std::fabs(cy) <= (0.9f - x) * 0.9f;
        return shaft || head;
    }
    case Picture::Lock: {
        bool body = InBox(x, y, 0.2f, 0.1f, 0.8f, 0.55f) && !(std::hypot(x - 0.5f, y - 0.36f) < 0.07f);
        float sr = std::hypot(x - 0.5f, y - 0.6f);
        bool shackle = y >= 0.55f && sr > 0.16f && sr < 0.26f;
        return body || shackle;
    }
    case Picture::Coin: return r < 0.46f && !(r > 0.3f && r < 0.36f);
    }
    return false;
}

SpritePtr FromPixels(int w, int h, const std::vector<uint8_t>& px) {
    TexturePtr tex = Texture::FromPixels(w, h, px);
    return tex ? Sprite::Create(tex) : nullptr;
}

} // namespace

SpritePtr Draw(Picture picture) {
    std::vector<uint8_t> px(static_cast<size_t>(kSize) * kSize * 4);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Four samples per pixel soften the edges.
            int hits = 0;
            // s % 2 picks the column and s / 2 the row, giving offsets of 0.25 and 0.75 inside the
            // pixel. The 1 - turns rows counted from the top into the y-up space of Covers.
            for (int s = 0; s < 4; ++s)
                hits += Covers(picture, (static_cast<float>(x) + 0.25f + 0.5f * static_cast<float>(s % 2)) / kSize,
                               1 - (static_cast<float>(y) + 0.25f + 0.5f * static_cast<float>(s / 2)) / kSize);
            uint8_t* p = &px[(static_cast<size_t>(y) * kSize + x) * 4];
            // Colour stays white even where alpha is 0, so filtering between neighbouring pixels
            // does not darken the edges. Alpha takes five steps: 0, 63, 127, 191 and 255.
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(hits * 255 / 4);
        }
    return FromPixels(kSize, kSize, px);
}

SpritePtr Sky(Color top, Color bottom, Color disc) {
    constexpr int w = 118, h = 100;  // the theme tiles' shape
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float t = 1 - static_cast<float>(y) / (h - 1);  // rows run from the top
            Color c = Color::Lerp(bottom, top, t);
            // The disc's centre is at pixel (82.6, 38). It has full strength up to 12 pixels from
            // there and fades out by 13, which softens its rim; disc.a scales the whole effect.
            float d = std::hypot(static_cast<float>(x) - w * 0.7f, static_cast<float>(y) - h * 0.38f);
            if (disc.a > 0) c = Color::Lerp(c, disc, disc.a * std::clamp(13 - d, 0.0f, 1.0f));
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            // Clamping comes before the cast because converting a float outside the byte's range
            // is undefined.
            p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255);
            p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255);
            p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255);
            p[3] = 255;
        }
    return FromPixels(w, h, px);
}

GameObject* Frame(Transform* parent, Vector2 size, float thickness, Color color) {
    RectTransform* frame = UiFactory::MakeRect("Frame", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, size);
    // The strips are moved in by half their thickness so that their outer edges meet the
    // rectangle's: for 400x500 and thickness 10 the centres lie at 195 and 245. `size` must match
    // the parent's, which is not read here.
    const float hx = size.x / 2 - thickness / 2, hy = size.y / 2 - thickness / 2;
    const Vector2 sides[4][2] = {{{size.x, thickness}, {0, hy}},
                                 {{size.x, thickness}, {0, -hy}},
                                 {{thickness, size.y}, {-hx, 0}},
                                 {{thickness, size.y}, {hx, 0}}};
    // All four strips run the full length and overlap at the corners. They let clicks through to
    // the button they surround.
    for (auto& s : sides) UiFactory::MakePanel("Side", frame, color, s[0], s[1])->raycastTarget = false;
    return frame->gameObject();
}

} // namespace ScreenKit
