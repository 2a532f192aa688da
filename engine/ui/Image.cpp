/*
 * Builds the mesh for a sprite or plain block in one of three ways: a single rect, a nine-slice or
 * a partial fill. PopulateMesh finds the texture coordinates, picks the way and passes both to the
 * helpers, which append to the mesh. mainTexture and SpriteUv test for a missing sprite or texture
 * in the same way and must stay in step, or the coordinates would belong to a different texture.
 * MeshSignature hashes the inputs of that work, so a field newly read while building the mesh has
 * to be added there too.
 */
#include "engine/ui/Image.h"

#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace engine {
namespace {

// Sprite texture coordinates with v growing upwards: (u0, v0) bottom-left, (u1, v1) top-right.
void SpriteUv(const Sprite* s, Vector2& uv0, Vector2& uv1) {
    if (!s || !s->texture) {
        uv0 = uv1 = Font::whiteUv();
        return;
    }
    Vector4 uv = s->uv();  // left, top, right, bottom with v from the top
    // Swaps top and bottom, since uv() counts v from the top while the mesh builders expect uv0 at
    // the bottom-left.
    uv0 = {uv.x, uv.w};
    uv1 = {uv.z, uv.y};
}

// Shrinks one side to the sprite's proportions and shares the spare room by pivot. A square sprite
// in a 200x100 rect becomes 100 wide and, with pivot.x 0.5, moves right by 50. Empty sizes return
// the rect unchanged, which avoids dividing by zero.
Rect FitAspect(const Rect& r, const Sprite* s, Vector2 pivot) {
    if (!s || s->rect.width <= 0 || s->rect.height <= 0 || r.width <= 0 || r.height <= 0) return r;
    float aspect = s->rect.width / s->rect.height;
    Rect out = r;
    if (r.width / r.height > aspect) {
        out.width = r.height * aspect;
        out.x += (r.width - out.width) * pivot.x;
    } else {
        out.height = r.width / aspect;
        out.y += (r.height - out.height) * pivot.y;
    }
    return out;
}

// Where the ray from `c` at `deg` leaves the rect.
Vector2 EdgePoint(const Rect& r, Vector2 c, float deg) {
    float a = deg * Mathf::Deg2Rad;
    Vector2 d(std::cos(a), std::sin(a));
    float t = 1e30f;
    // Each test gives the distance to the side the ray heads for, and the smallest is the side hit
    // first. Components near zero are skipped, as their division would blow up.
    if (d.x > 1e-6f) t = std::min(t, (RectXMax(r) - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (r.x - c.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (RectYMax(r) - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (r.y - c.y) / d.y);
    // A centre lying on a side can give a distance slightly below zero; clamping keeps the point
    // from landing behind the centre.
    return c + d * std::max(0.0f, t);
}

float AngleOf(Vector2 c, Vector2 p) { return std::atan2(p.y - c.y, p.x - c.x) * Mathf::Rad2Deg; }

// A fan from `c` over the rect between start and start + sweep degrees.
void RadialFan(UiMesh& mesh, const Rect& r, Vector2 c, float start, float sweep, Vector2 uv0, Vector2 uv1,
               uint32_t color) {
    if (std::fabs(sweep) < 1e-4f) return;
    // Sorting the ends makes both sweep directions emit triangles in ascending angle, so the
    // winding is the same either way.
    float lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
    std::vector<float> angles{lo};
    Vector2 corners[4] = {{r.x, r.y}, {r.x, RectYMax(r)}, {RectXMax(r), RectYMax(r)}, {RectXMax(r), r.y}};
    for (Vector2 k : corners) {
        // In a 90 degree fill the centre is itself a corner and has no direction.
        if (k == c) continue;
        float a = AngleOf(c, k);
        // Each corner inside the sweep gets its own vertex, or a triangle would cut it off. atan2
        // stays within -180..180 while a sweep may not: a full clockwise turn from -90 covers
        // -450..-90, where the corner at 45 is found as -315. The small margins avoid sliver
        // triangles at the ends.
        for (float w = a - 720; w <= hi; w += 360)
            if (w > lo + 1e-4f && w < hi - 1e-4f) angles.push_back(w);
    }
    angles.push_back(hi);
    std::sort(angles.begin(), angles.end());
    auto vert = [&](Vector2 p) {
        // Texture coordinates follow the position within the full rect, so a partial fan reveals
        // the sprite without distorting it.
        Vector2 t((p.x - r.x) / std::max(r.width, 1e-6f), (p.y - r.y) / std::max(r.height, 1e-6f));
        return UiVertex{{p.x, p.y, 0}, uv0 + (uv1 - uv0) * t, color};
    };
    UiVertex centre = vert(c);
    for (size_t i = 0; i + 1 < angles.size(); ++i)
        mesh.AddTriangle(centre, vert(EdgePoint(r, c, angles[i])), vert(EdgePoint(r, c, angles[i + 1])));
}

void Filled(UiMesh& mesh, const Rect& r, const Image& img, Vector2 uv0, Vector2 uv1, uint32_t color) {
    float f = img.fillAmount();
    if (f <= 0) return;
    Vector2 mn(r.x, r.y), mx(RectXMax(r), RectYMax(r));
    switch (img.fillMethod) {
    case FillMethod::Horizontal:
    case FillMethod::Vertical: {
        int axis = img.fillMethod == FillMethod::Horizontal ? 0 : 1;
        // Geometry and texture are cut by the same fraction, so the sprite is cropped, not
        // squeezed. Width 200 at 0.25 from the right leaves x 150..200 and, for u 0..1, u 0.75..1.
        float len = (mx[axis] - mn[axis]) * f, ulen = (uv1[axis] - uv0[axis]) * f;
        if (img.fillOrigin == 1) {
            mn[axis] = mx[axis] - len;
            uv0[axis] = uv1[axis] - ulen;
        } else {
            mx[axis] = mn[axis] + len;
            uv1[axis] = uv0[axis] + ulen;
        }
        mesh.AddRect(mn, mx, uv0, uv1, color);
        return;
    }
    case FillMethod::Radial90: {
        // Start angles for the clockwise case. Counter-clockwise begins at the opposite edge, s -
        // total: at origin 0 and half fill, clockwise covers 90 down to 45, counter-clockwise 0 up
        // to 45.
        static const float kStart[4] = {90, 0, -90, 180};  // the edge the sweep leaves from
        int o = std::clamp(img.fillOrigin, 0, 3);
        Vector2 c = o == 0 ? mn : o == 1 ? Vector2(mn.x, mx.y) : o == 2 ? mx : Vector2(mx.x, mn.y);
        float s = kStart[o], total = 90;
        if (img.fillClockwise) RadialFan(mesh, r, c, s, -total * f, uv0, uv1, color);
        else RadialFan(mesh, r, c, s - total, total * f, uv0, uv1, color);
        return;
    }
    case FillMethod::Radial180: {
        // The centre is the middle of the origin's side. From the bottom at a quarter fill,
        // clockwise covers 180 down to 135.
        static const float kStart[4] = {180, 90, 0, -90};
        int o = std::clamp(img.fillOrigin, 0, 3);
        Vector2 mid = (mn + mx) * 0.5f;
        Vector2 c = o == 0 ? Vector2(mid.x, mn.y) : o == 1 ? Vector2(mn.x, mid.y) : o == 2 ? Vector2(mid.x, mx.y)
                                                                                        : Vector2(mx.x, mid.y);
        float s = kStart[o], total = 180;
        if (img.fillClockwise) RadialFan(mesh, r, c, s, -total * f, uv0, uv1, color);
        else RadialFan(mesh, r, c, s - total, total * f, uv0, uv1, color);
        return;
    }
    case FillMethod::Radial360: {
        static const float kStart[4] = {-90, 0, 90, 180};
        int o = std::clamp(img.fillOrigin, 0, 3);
        // A full circle is the whole rect, so one rect replaces the fan.
        if (f >= 1.0f) {
            mesh.AddRect(mn, mx, uv0, uv1, color);
            return;
        }
        RadialFan(mesh, r, (mn + mx) * 0.5f, kStart[o], (img.fillClockwise ? -360.0f : 360.0f) * f, uv0, uv1, color);
        return;
    }
    }
}

// Needs a non-null sprite; PopulateMesh checks that before calling.
void Sliced(UiMesh& mesh, const Rect& r, const Image& img, Vector2 uv0, Vector2 uv1, uint32_t color) {
    const Sprite* s = img.sprite.get();
    Vector4 b = s->border;  // left, bottom, right, top in pixels
    float sw = s->rect.width > 0 ? s->rect.width : 1.0f, sh = s->rect.height > 0 ? s->rect.height : 1.0f;
    // Borders larger than the rect shrink together so the corners still meet.
    float sx = b.x + b.z > r.width && b.x + b.z > 0 ? r.width / (b.x + b.z) : 1.0f;
    // Borders of 20 + 20 in a rect 30 high give 0.75, so each takes 15 and the middle row has no
    // height left.
    float sy = b.y + b.w > r.height && b.y + b.w > 0 ? r.height / (b.y + b.w) : 1.0f;
    float xs[4] = {r.x, r.x + b.x * sx, RectXMax(r) - b.z * sx, RectXMax(r)};
    float ys[4] = {r.y, r.y + b.y * sy, RectYMax(r) - b.w * sy, RectYMax(r)};
    // Texture coordinates run across the sprite's rect in whichever direction they go.
    auto u = [&](float f) { return uv0.x + (uv1.x - uv0.x) * f; };
    auto v = [&](float f) { return uv0.y + (uv1.y - uv0.y) * f; };
    // Uses the unshrunk border: 16 pixels of a 64 wide sprite is 0.25, so a squeezed corner still
    // shows its whole artwork.
    float us[4] = {u(0), u(b.x / sw), u(1 - b.z / sw), u(1)};
    float vs[4] = {v(0), v(b.y / sh), v(1 - b.w / sh), v(1)};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !img.fillCenter) continue;
            // Drops cells without area, such as those of a zero border or a collapsed middle.
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            mesh.AddRect({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, color);
        }
}

} // namespace

// NaN is tested first because std::clamp would pass it through: its comparisons are all false.
void Image::SetFillAmount(float v) { fillAmount_ = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite || !rt) return;
    Vector2 px(sprite->rect.width, sprite->rect.height);
    // A sprite without a width of its own falls back to the full texture size.
    if (px.x <= 0 && sprite->texture) px = {float(sprite->texture->width()), float(sprite->texture->height())};
    rt->SetAnchors(rt->anchorMin(), rt->anchorMin());
    rt->SetSizeDelta(px);
}

TexturePtr Image::mainTexture() const { return sprite && sprite->texture ? sprite->texture : Font::atlas(); }

void Image::PopulateMesh(UiMesh& mesh, float) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    Vector2 uv0, uv1;
    SpriteUv(sprite.get(), uv0, uv1);
    uint32_t c = PackColor(color);
    if (type == ImageType::Sliced && sprite && sprite->border != Vector4(0.0f)) {
        Sliced(mesh, r, *this, uv0, uv1, c);
        return;
    }
    // A sliced image whose sprite has no border gets here too: it is stretched over the full rect
    // and ignores preserveAspect.
    if (preserveAspect && type != ImageType::Sliced) r = FitAspect(r, sprite.get(), rt->pivot());
    if (type == ImageType::Filled) {
        Filled(mesh, r, *this, uv0, uv1, c);
        return;
    }
    mesh.AddRect({r.x, r.y}, {RectXMax(r), RectYMax(r)}, uv0, uv1, c);
}

// Colours are left out, as the base class asks. Without a rect it returns 0, which means always
// rebuild.
uint64_t Image::MeshSignature(float) const {
    RectTransform* rt = rectTransform();
    if (!rt) return 0;
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    auto mixf = [&mix](float f) {
        uint32_t b;
        // Hashes the exact bits, so even the smallest change of a float changes the input.
        std::memcpy(&b, &f, 4);
        mix(b);
    };
    const Sprite* s = sprite.get();
    mix(reinterpret_cast<uintptr_t>(s));
    if (s) {
        mix(reinterpret_cast<uintptr_t>(s->texture.get()));
        for (float f : {s->rect.x, s->rect.y, s->rect.width, s->rect.height, s->border.x, s->border.y, s->border.z,
                        s->border.w, s->pivot.x, s->pivot.y})
            mixf(f);
    }
    Vector2 size = rt->sizeAsPlaced(), pivot = rt->pivot();
    for (float f : {size.x, size.y, pivot.x, pivot.y, fillAmount_}) mixf(f);
    // One word with separate bit ranges: type from 0, method from 4, origin from 8, flags at 16 to
    // 18. They do not overlap while fillOrigin stays within 0..255.
    mix(static_cast<uint64_t>(type) | static_cast<uint64_t>(fillMethod) << 4 | static_cast<uint64_t>(fillOrigin) << 8 |
        static_cast<uint64_t>(fillClockwise) << 16 | static_cast<uint64_t>(preserveAspect) << 17 |
        static_cast<uint64_t>(fillCenter) << 18);
    return h | 1;  // never 0
}

// Returns true even without a sprite, so such an image reports a preferred size of 0.
bool Image::GetLayoutSizes(int axis, LayoutSizes& out) const {
    out.min = 0;
    out.flexible = 0;
    out.preferred = sprite ? (axis == 0 ? sprite->rect.width : sprite->rect.height) : 0.0f;
    return true;
}

} // namespace engine
