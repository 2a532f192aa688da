/*
 * Paints the garage pictures by stacking soft-edged shapes on a transparent canvas, back to front,
 * so later shapes cover earlier ones. A shape is a signed distance in pixels that Inside turns
 * into coverage, and Canvas blends its colour by that amount. For picks a painter from the item's
 * dynamic type, while the fixed icons carry their own shapes. Requests for drawn pictures go
 * through Cached, which runs the painter on the first request for a key and afterwards returns the
 * stored sprite. A key must therefore name what makes one picture differ from another.
 */
#include "garage/ItemThumbs.h"

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "foundation/data/ColorModel.h"
#include "foundation/data/PlateModel.h"
#include "foundation/data/RimModel.h"
#include "foundation/data/SpoilerModel.h"
#include "foundation/data/TireModel.h"
#include "garage/CarItemTemplates.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

using namespace engine;

namespace ItemThumbs {
namespace {

constexpr float kPi = 3.14159265f;

// A square RGBA picture painted with shapes; each shape blends by its coverage of the
// pixel, so edges are smooth.
class Canvas {
public:
    // The canvas starts fully transparent, so pixels that no shape touches stay clear in the
    // sprite.
    explicit Canvas(int size = kSize) : n_(size), px_(static_cast<size_t>(size * size), Color(0, 0, 0, 0)) {}

    // `coverage(x, y)` in 0..1 at pixel centres (y down), `shade(x, y)` the colour there.
    template <class Cover, class Shade>
    void Fill(Cover coverage, Shade shade) {
        for (int y = 0; y < n_; ++y)
            for (int x = 0; x < n_; ++x) {
                // Sampling at the pixel centre keeps shapes symmetric: on a 96 px canvas, pixels
                // 47 and 48 lie at 47.5 and 48.5, equally far from the centre at 48.
                float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
                float a = std::clamp(coverage(fx, fy), 0.0f, 1.0f);
                if (a <= 0) continue;
                Color c = shade(fx, fy);
                a *= c.a;
                Color& d = px_[static_cast<size_t>(y * n_ + x)];
                // Source-over blending with colours not premultiplied by alpha. Half coverage over
                // a pixel of alpha 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, and the new colour then
                // weighs 0.5 / 0.75, or two thirds.
                float outA = a + d.a * (1 - a);
                // A fully transparent colour on a clear pixel gives zero here, and the divisions
                // below would fail.
                if (outA <= 0) continue;
                d.r = (c.r * a + d.r * d.a * (1 - a)) / outA;
                d.g = (c.g * a + d.g * d.a * (1 - a)) / outA;
                d.b = (c.b * a + d.b * d.a * (1 - a)) / outA;
                d.a = outA;
            }
    }
    template <class Cover>
    void Fill(Cover coverage, Color c) {
        Fill(coverage, [c](float, float) { return c; });
    }

    SpritePtr ToSprite() const {
        std::vector<uint8_t> rgba(px_.size() * 4);
        for (size_t i = 0; i < px_.size(); ++i) {
            const Color& c = px_[i];
            // Shading may push a channel above 1, as TopLit does with its factor of 1.25, so it is
            // clamped before it is narrowed to a byte. Adding 0.5 rounds to nearest: 1.0 becomes
            // 255.5 and is cut to 255.
            rgba[i * 4 + 0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255 + 0.5f);
            rgba[i * 4 + 1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255 + 0.5f);
            rgba[i * 4 + 2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255 + 0.5f);
            rgba[i * 4 + 3] = static_cast<uint8_t>(std::clamp(c.a, 0.0f, 1.0f) * 255 + 0.5f);
        }
        return Sprite::Create(Texture::FromPixels(n_, n_, rgba));
    }

private:
    int n_;
    std::vector<Color> px_;
};

// Coverage of a shape from its signed distance (negative inside), one pixel of smoothing.
float Inside(float signedDistance) { return std::clamp(0.5f - signedDistance, 0.0f, 1.0f); }

float Disc(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

// Signed distance to a rounded box centred at (cx, cy) with half sizes (hx, hy).
float Box(float x, float y, float cx, float cy, float hx, float hy, float radius) {
    // The box is shrunk by the radius and the distance is grown back by it, which rounds the
    // corners; the radius must not exceed either half size. At the middle of the right edge qx
    // equals the radius and qy is not positive, so the result is radius - radius = 0.
    float qx = std::abs(x - cx) - hx + radius, qy = std::abs(y - cy) - hy + radius;
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Alpha is left alone, and the channels may exceed 1 until ToSprite clamps them.
Color Scale(Color c, float k) { return Color(c.r * k, c.g * k, c.b * k, c.a); }
Color Mix(Color a, Color b, float t) { return Color::Lerp(a, b, t); }
// Light from the top: brighter above the centre, darker below.
Color TopLit(Color c, float y, float top, float bottom) {
    // The factor runs from 1.25 at top to 0.75 at bottom and stays level beyond them. The span is
    // held to at least 1 so that equal bounds cannot divide by zero.
    float t = std::clamp((y - top) / std::max(bottom - top, 1.0f), 0.0f, 1.0f);
    return Scale(c, 1.25f - 0.5f * t);
}

// The centre of the picture, 48. Many positions and sizes in the painters are plain pixel numbers
// chosen for a 96 px square, so changing kSize alone would shift some parts and leave others.
const float C = kSize / 2.0f;

SpritePtr Paint(const ColorModel& m) {
    // A paint without a material gets a neutral grey, and alpha is forced to 1 below so the chip
    // is opaque whatever the material says.
    Color paint = m.materialList1 ? m.materialList1->color : Color(0.6f, 0.6f, 0.6f, 1);
    paint.a = 1;
    Canvas cv;
    cv.Fill([](float x, float y) { return Inside(Box(x, y, C, C, 40, 40, 16)); }, Scale(paint, 0.55f));
    // The face is 4 px smaller on each side than the dark square beneath, which leaves a border.
    // Its half size of 36 spans y from 12 to 84, the same bounds given to TopLit.
    cv.Fill([](float x, float y) { return Inside(Box(x, y, C, C, 36, 36, 13)); },
            [paint](float, float y) { return TopLit(paint, y, 12, 84); });
    // The gloss: a soft band across the upper part.
    cv.Fill([](float x, float y) { return Inside(Box(x, y, C, 30, 30, 7, 7)) * 0.45f; }, Color(1, 1, 1, 1));
    return cv.ToSprite();
}

// Rim: the metal and, by its place in the catalogue, its spoke count.
SpritePtr Rim(const RimModel& m) {
    static const int kSpokes[] = {5, 6, 10, 7, 5, 8, 12, 6};
    Color metal = CarItemTemplates::MainColor(m.rim);
    // Ids count from 1 and the table repeats after eight: item 1 and item 9 both get 5 spokes. The
    // max keeps an id of 0 or less from turning into a huge unsigned index.
    int spokes = kSpokes[static_cast<size_t>(std::max(m.itemId - 1, 0)) % std::size(kSpokes)];
    Canvas cv;
    cv.Fill([](float x, float y) { return Inside(Disc(x, y, C, C, 46)); }, Color(0.1f, 0.1f, 0.11f, 1));
    cv.Fill([](float x, float y) { return Inside(Disc(x, y, C, C, 35)); }, Scale(metal, 0.45f));
    cv.Fill(
        [spokes](float x, float y) {
            float r = std::hypot(x - C, y - C);
            if (r > 33 || r < 6) return 0.0f;
            // The angle is measured in spoke periods. Since the spoke count is whole, the two ends
            // of the atan2 range differ by a whole number of periods and the pattern closes
            // without a seam. Using floor keeps the fraction in 0..1 for negative angles too:
            // -0.25 gives 0.75.
            float a = std::atan2(y - C, x - C) * static_cast<float>(spokes) / (2 * kPi);
            float frac = a - std::floor(a);  // 0..1 across one spoke and its gap
            float halfWidth = 0.22f;         // of the period
            // Multiplying by the arc length of one period turns the angular distance into pixels,
            // so edges are equally soft at any radius. With 5 spokes at radius 20 a period is
            // about 25.1 px, and the middle of a spoke is about 5.5 px inside.
            float d = (std::abs(frac - 0.5f) - halfWidth) * (2 * kPi * r / static_cast<float>(spokes));
            return Inside(d);
        },
        [metal](float, float y) { return TopLit(metal, y, 14, 82); });
    // Taking the absolute distance to a circle and subtracting half a thickness makes a ring, here
    // from radius 31.5 to 34.5. It covers the hard outer cut of the spokes at 33, as the hub disc
    // below covers the inner cut at 6.
    cv.Fill([](float x, float y) { return Inside(std::abs(Disc(x, y, C, C, 33)) - 1.5f); }, Scale(metal, 0.9f));
    cv.Fill([](float x, float y) { return Inside(Disc(x, y, C, C, 9)); }, Scale(metal, 1.1f));
    cv.Fill([](float x, float y) { return Inside(Disc(x, y, C, C, 3.5f)); }, Color(0.15f, 0.15f, 0.16f, 1));
    return cv.ToSprite();
}

// Tyre: the rubber, a tread as dense as the catalogue place, and a sidewall stripe;
// later (wider) tyres show a thicker wall.
SpritePtr Tyre(const TireModel& m) {
    Color rubber = CarItemTemplates::MainColor(m.wheel);
    Color wall = Mix(Scale(rubber, 1.0f), Color(0.28f, 0.28f, 0.30f, 1), 0.8f);
    int n = std::max(m.itemId, 1);
    // The tread gets denser with every id, 16 blocks for item 1 and 24 for item 5, while the inner
    // radius below repeats after eight: 27 for item 1, 18.6 for item 8, 27 again for item 9.
    int blocks = 14 + 2 * n;
    float inner = 27.0f - 1.2f * static_cast<float>((n - 1) % 8);
    Canvas cv;
    cv.Fill(
        [blocks](float x, float y) {
            float r = std::hypot(x - C, y - C);
            float a = std::atan2(y - C, x - C) * static_cast<float>(blocks) / (2 * kPi);
            float frac = a - std::floor(a);
            float tread = std::abs(frac - 0.5f) < 0.3f ? 47.0f : 43.5f;  // blocks stand out of the groove
            return Inside(r - tread);
        },
        Scale(wall, 0.55f));
    // The sidewall disc covers everything within radius 42, so only the outer rim of the tread
    // shape stays visible, up to 43.5 in the grooves and 47 on the blocks.
    cv.Fill([](float x, float y) { return Inside(Disc(x, y, C, C, 42)); },
            [wall](float, float y) { return TopLit(wall, y, 8, 88); });
    cv.Fill([inner](float x, float y) { return Inside(std::abs(Disc(x, y, C, C, inner + 6)) - 1.2f); },
            Color(0.95f, 0.75f, 0.15f, 1));  // the sidewall stripe
    cv.Fill([inner](float x, float y) { return Inside(Disc(x, y, C, C, inner)); }, Color(0.72f, 0.74f, 0.78f, 1));
    cv.Fill([inner](float x, float y) { return Inside(Disc(x, y, C, C, inner * 0.35f)); }, Color(0.35f, 0.36f, 0.4f, 1));
    return cv.ToSprite();
}

// Spoiler from behind: the wing (wider for later kits) on two struts over the boot lid.
SpritePtr Kit(const SpoilerModel& m) {
    Color paint = CarItemTemplates::MainColor(m.bodyKit);
    // The test is on the sum of the channels, so a dark grey of 0.1 each is replaced, while a pure
    // red of 0.5 keeps its colour.
    if (paint.r + paint.g + paint.b < 0.4f) paint = Color(0.24f, 0.25f, 0.28f, 1);  // keep black kits visible
    // The half width goes from 30 for item 1 to 42.5 for item 6, then starts over. At the widest,
    // the end plates reach from x 2.5 to 93.5, just inside the picture; a longer range would cut
    // them off.
    float half = 30.0f + 2.5f * static_cast<float>(std::max(m.itemId - 1, 0) % 6);
    Canvas cv;
    cv.Fill([](float x, float y) { return Inside(Box(x, y, C, 74, 40, 9, 6)); }, Color(0.5f, 0.52f, 0.56f, 1));
    for (float sx : {-1.0f, 1.0f})
        cv.Fill([sx](float x, float y) { return Inside(Box(x, y, C + sx * 17, 52, 3, 16, 1)); },
                Color(0.12f, 0.12f, 0.13f, 1));
    // Painted after the struts, the wing hides their tops: they span y 36 to 68 and the wing 27 to
    // 41. Their feet lie over the boot lid, which starts at 65.
    cv.Fill([half](float x, float y) { return Inside(Box(x, y, C, 34, half, 7, 4)); },
            [paint](float, float y) { return TopLit(paint, y, 27, 41); });
    for (float sx : {-1.0f, 1.0f})
        cv.Fill([half, sx](float x, float y) { return Inside(Box(x, y, C + sx * half, 36, 3, 12, 2)); },
                Scale(paint, 0.7f));
    return cv.ToSprite();
}

// A 3x5 pixel font for the plate's sample number.
const char* Glyph(char c) {
    switch (c) {
        case 'T': return "111010010010010";
        case 'L': return "100100100100111";
        case '4': return "101101111001001";
        case '2': return "111001111100111";
        default: return "000000000000000";
    }
}

SpritePtr Plate(const PlateModel& m) {
    Color plate = CarItemTemplates::MainColor(m.prefab);
    Color number = m.colorOfNumber;
    number.a = 1;
    Canvas cv;
    cv.Fill([](float x, float y) { return Inside(Box(x, y, C, C, 44, 22, 6)); }, Scale(plate, 0.55f));
    cv.Fill([](float x, float y) { return Inside(Box(x, y, C, C, 41, 19, 4)); },
            [plate](float, float y) { return TopLit(plate, y, 28, 68); });
    const char* text = "TL42";
    const float cell = 3.5f, glyphW = 3 * cell, gap = 4.0f;
    // Four glyphs of 10.5 px and three gaps of 4 px make 54 px, so the text starts at x 21 and
    // ends at 75, centred on the plate.
    float x0 = C - (4 * glyphW + 3 * gap) / 2, y0 = C - 2.5f * cell;
    for (int g = 0; g < 4; ++g) {
        const char* bits = Glyph(text[g]);
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col) {
                if (bits[row * 3 + col] != '1') continue;
                float cx = x0 + static_cast<float>(g) * (glyphW + gap) + (static_cast<float>(col) + 0.5f) * cell;
                float cy = y0 + (static_cast<float>(row) + 0.5f) * cell;
                cv.Fill([cx, cy, cell](float x, float y) { return Inside(Box(x, y, cx, cy, cell / 2, cell / 2, 0)); },
                        number);
            }
    }
    return cv.ToSprite();
}

// Built on first use and never emptied here, so a stored sprite stays referenced until the program
// ends.
std::map<std::string, SpritePtr>& Cache() {
    static std::map<std::string, SpritePtr> cache;
    return cache;
}

template <class Draw>
SpritePtr Cached(const std::string& key, Draw draw) {
    auto& cache = Cache();
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    // The painter runs before this returns, so the callers' lambdas may capture a pointer to an
    // item that need only live for the call.
    SpritePtr sprite = draw();
    cache[key] = sprite;
    return sprite;
}

} // namespace

SpritePtr For(const ItemDataBase& item) {
    // The type name keeps items of different catalogues apart when they share an id.
    std::string key = std::string(item.ItemTypeName()) + ":" + std::to_string(item.itemId) + ":" + item.itemThumb;
    if (auto* m = dynamic_cast<const ColorModel*>(&item)) {
        // Paints can change with the catalogue colour, so the key carries the colour.
        Color c = m->materialList1 ? m->materialList1->color : Color::white;
        // A changed paint colour makes a new key and so a new picture; the one for the former
        // colour stays in the map.
        key += ":" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
        return Cached(key, [m] { return Paint(*m); });
    }
    if (auto* m = dynamic_cast<const RimModel*>(&item)) return Cached(key + m->rim, [m] { return Rim(*m); });
    if (auto* m = dynamic_cast<const TireModel*>(&item)) return Cached(key + m->wheel, [m] { return Tyre(*m); });
    if (auto* m = dynamic_cast<const SpoilerModel*>(&item)) return Cached(key + m->bodyKit, [m] { return Kit(*m); });
    if (auto* m = dynamic_cast<const PlateModel*>(&item)) return Cached(key + m->prefab, [m] { return Plate(*m); });
    return nullptr;
}

SpritePtr Nitro() {
    return Cached("Nitro", [] {
        Color blue(0.15f, 0.5f, 0.95f, 1);
        Canvas cv;
        // The highlight lies 6 px left of the middle, which makes the bottle look round: the
        // factor is 1.3 at x 42, about 0.88 at the left edge and 0.52 at the right.
        cv.Fill([](float x, float y) { return Inside(Box(x, y, C, 58, 20, 30, 12)); },
                [blue](float x, float) { return Scale(blue, 1.3f - 0.6f * std::abs(x - C + 6) / 20); });
        cv.Fill([](float x, float y) { return Inside(Box(x, y, C, 22, 8, 8, 2)); }, Color(0.75f, 0.76f, 0.8f, 1));
        cv.Fill([](float x, float y) { return Inside(Box(x, y, C, 12, 12, 3, 2)); }, Color(0.2f, 0.2f, 0.22f, 1));
        cv.Fill([](float x, float y) { return Inside(Box(x, y, C, 58, 20, 6, 0)); }, Color(1, 1, 1, 0.85f));
        return cv.ToSprite();
    });
}

SpritePtr Ring() {
    return Cached("Ring", [] {
        Canvas cv;
        // The band runs from radius 34 to 46, leaving 2 px to the edge of the picture for
        // smoothing.
        cv.Fill([](float x, float y) { return Inside(std::abs(Disc(x, y, C, C, 40)) - 6); }, Color::white);
        return cv.ToSprite();
    });
}

SpritePtr Lock() {
    return Cached("Lock", [] {
        Canvas cv;
        Color metal(0.95f, 0.78f, 0.2f, 1);
        // The shackle is a ring cut off below y 44. The body, painted next, starts at y 40 and
        // hides the cut.
        cv.Fill([](float x, float y) { return Inside(std::abs(Disc(x, y, C, 40, 18)) - 5) * (y < 44 ? 1.0f : 0.0f); },
                Color(0.8f, 0.82f, 0.86f, 1));
        cv.Fill([](float x, float y) { return Inside(Box(x, y, C, 62, 28, 22, 6)); },
                [metal](float, float y) { return TopLit(metal, y, 40, 84); });
        cv.Fill([](float x, float y) { return Inside(Disc(x, y, C, 58, 5)); }, Color(0.2f, 0.15f, 0.05f, 1));
        cv.Fill([](float x, float y) { return Inside(Box(x, y, C, 68, 2.5f, 8, 1)); }, Color(0.2f, 0.15f, 0.05f, 1));
        return cv.ToSprite();
    });
}

SpritePtr Power(ExtraPowerType type) {
    const Color ink(0.2f, 1.0f, 0.2f, 1);
    switch (type) {
        case ExtraPowerType::Speed:  // a gauge with its needle high
            return Cached("Power:Speed", [ink] {
                Canvas cv;
                cv.Fill([](float x, float y) { return Inside(std::abs(Disc(x, y, C, 56, 34)) - 5) * (y < 62 ? 1.0f : 0.0f); },
                        ink);
                cv.Fill(
                    [](float x, float y) {
                        // Distance to the segment from the hub toward the upper right.
                        float ax = C, ay = 56, bx = C + 22, by = 30;
                        // Projects the pixel onto the needle and clamps to its ends, which also
                        // rounds them. For the pixel at (59, 43) this is (242 + 338) / 1160 = 0.5,
                        // the middle of the needle, so the distance is 0 and the coverage full.
                        float t = std::clamp(((x - ax) * (bx - ax) + (y - ay) * (by - ay)) /
                                                 ((bx - ax) * (bx - ax) + (by - ay) * (by - ay)),
                                             0.0f, 1.0f);
                        return Inside(std::hypot(x - (ax + t * (bx - ax)), y - (ay + t * (by - ay))) - 4);
                    },
                    Color::white);
                cv.Fill([](float x, float y) { return Inside(Disc(x, y, C, 56, 7)); }, Color::white);
                return cv.ToSprite();
            });
        case ExtraPowerType::Accel:  // two chevrons pointing up
            return Cached("Power:Accel", [ink] {
                Canvas cv;
                for (float top : {18.0f, 46.0f})
                    cv.Fill([top](float x, float y) {
                        // The edge drops 0.8 px for each pixel sideways, and y grows downward, so
                        // the tip points up. The band is 12 px tall: the first chevron covers y 18
                        // to 30 at its tip and 42 to 54 near its ends.
                        float along = y - top - std::abs(x - C) * 0.8f;  // 0 on the chevron's upper edge
                        return Inside(std::abs(along - 6) - 6) * (std::abs(x - C) < 30 ? 1.0f : 0.0f);
                    }, ink);
                return cv.ToSprite();
            });
        case ExtraPowerType::Nitro: return Nitro();
        case ExtraPowerType::Hadling:  // a steering wheel
            return Cached("Power:Hadling", [ink] {
                Canvas cv;
                cv.Fill([](float x, float y) { return Inside(std::abs(Disc(x, y, C, C, 36)) - 5); }, ink);
                // The crossbar ends at x 14 and 82, within the ring's band of radius 31 to 41, so
                // no gap shows where they meet.
                cv.Fill([](float x, float y) { return Inside(Box(x, y, C, C + 2, 34, 4, 2)); }, ink);
                cv.Fill([](float x, float y) { return Inside(Box(x, y, C, C + 20, 4, 18, 2)); }, ink);
                cv.Fill([](float x, float y) { return Inside(Disc(x, y, C, C + 2, 9)); }, Color::white);
                return cv.ToSprite();
            });
        // None leaves the switch and gets the null below, as would a value outside the listed
        // ones.
        case ExtraPowerType::None: break;
    }
    return nullptr;
}

} // namespace ItemThumbs
