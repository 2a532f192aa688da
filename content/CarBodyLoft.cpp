/*
 * Turns a CarShape into two meshes by sampling it at chosen points along z. Build wraps the shape
 * in a Profile, asks Pillars and then Stations where to cut, and has Section make a 16-point ring
 * at each cut. Normals are worked out over the whole grid before its quads are dealt out to the
 * body and cabin builders; the lamps and trim are then placed from the two end rings. The rings
 * share one point order, which the segment numbering and the trim rely on. TopAt answers height
 * queries from the same Profile without building a mesh.
 */
#include "content/CarBodyLoft.h"

#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <vector>

using namespace engine;

namespace content {
namespace {

// Eased step from 0 at a to 1 at b, level at both ends and held beyond them. a and b must differ,
// since their difference is the divisor.
float Smooth(float a, float b, float x) {
    float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// The side profile and plan outline, as functions of z (rear -length/2 .. front +length/2).
struct Profile {
    // Held by reference, so the shape must outlive the Profile.
    const CarShape& s;
    float hl, cabFront, cabRear, roofFront, roofRear, belt, roofTop;

    explicit Profile(const CarShape& shape) : s(shape) {
        hl = s.length * 0.5f;
        // The cabin is clipped to the body's ends. With the default shape hl is 2.15, the cabin
        // runs from -1.35 to 0.85 and the level roof from about -0.73 to 0.06; the rest of it
        // slopes.
        cabFront = std::min(s.cabinOffset + s.cabinLength * 0.5f, hl);
        cabRear = std::max(s.cabinOffset - s.cabinLength * 0.5f, -hl);
        float len = cabFront - cabRear;
        roofFront = cabFront - s.windscreen * len;
        roofRear = cabRear + s.rearWindow * len;
        belt = s.beltline();
        roofTop = s.roofHeight();
    }

    // Top of the lower body: the beltline, falling to the nose over the bonnet and to
    // the tail over the boot (or standing up into a cargo box).
    float Deck(float z) const {
        if (z > cabFront) {
            // t runs from 0 at the windscreen's foot to 1 at the nose. The power keeps the bonnet
            // nearly level at first: halfway along it has lost only about a third of its drop.
            float t = (z - cabFront) / std::max(hl - cabFront, 1e-3f);
            float nose = s.groundClearance + s.bodyHeight * s.noseHeight;
            return belt + (nose - belt) * std::pow(t, 1.6f);
        }
        if (z < cabRear) {
            float t = (cabRear - z) / std::max(cabRear + hl, 1e-3f);
            float tail = s.groundClearance + s.bodyHeight * s.tailHeight;
            // A cargo box climbs to full height within the first 12% of the way from cab to tail
            // and then stays level, where an ordinary boot falls away gradually with t squared.
            if (s.tailHeight > 1.0f) return belt + (tail - belt) * Smooth(0.0f, 0.12f, t);
            return belt + (tail - belt) * t * t;
        }
        return belt;
    }
    // How far the glasshouse stands above the deck.
    float Glasshouse(float z) const {
        if (z >= cabFront || z <= cabRear) return 0.0f;
        float h = roofTop - belt;
        if (z > roofFront) {
            float t = (cabFront - z) / std::max(cabFront - roofFront, 1e-3f);
            // Rises fastest at the foot and levels off into the roof: halfway along the slope it
            // already has three quarters of the height. The rear window uses the same curve.
            return h * (1.0f - (1.0f - t) * (1.0f - t));
        }
        if (z < roofRear) {
            float t = (z - cabRear) / std::max(roofRear - cabRear, 1e-3f);
            return h * (1.0f - (1.0f - t) * (1.0f - t));
        }
        // A roof a little higher over the middle.
        float mid = 0.5f * (roofFront + roofRear), half = std::max(0.5f * (roofFront - roofRear), 1e-3f);
        float u = (z - mid) / half;
        return h - 0.03f * u * u;
    }
    float Top(float z) const { return Deck(z) + Glasshouse(z); }
    float HalfWidth(float z) const {
        float w = s.width * 0.5f, axle = s.wheelbase * 0.5f;
        if (z > axle) {
            float t = (z - axle) / std::max(hl - axle, 1e-3f);
            return w * (1.0f - s.noseTaper * t * t);
        }
        if (z < -axle) {
            // The tail narrows half as much as the nose: a taper of 0.12 leaves 88% of the width
            // at the nose and 94% at the tail.
            float t = (-axle - z) / std::max(hl - axle, 1e-3f);
            return w * (1.0f - 0.5f * s.noseTaper * t * t);
        }
        return w;
    }
    // The lower edge of the side: the sill, tucked up at the ends, cut by the arches.
    float Bottom(float z) const {
        float y = s.groundClearance + 0.10f * Smooth(hl - 0.45f, hl, std::abs(z));
        float r = s.wheelRadius * s.archScale;
        for (float axle : {s.wheelbase * 0.5f, -s.wheelbase * 0.5f}) {
            float d = z - axle;
            // Each arch is a circle round the wheel's centre, which sits wheelRadius above the
            // ground.
            if (std::abs(d) < r) y = std::max(y, s.wheelRadius + std::sqrt(r * r - d * d));
        }
        // Leaves at least 12 cm of side under the deck. The default arch would peak at 0.36 + 0.42
        // = 0.78 m, but the bonnet over the front axle is about 0.81 m high, so the cut stops near
        // 0.69.
        return std::min(y, Deck(z) - 0.12f);
    }
    // 1 along the body, falling to 0 at the very ends: rounds the nose and the tail.
    float EndRound(float z) const {
        // A quarter circle over the last 16 cm: still 1 at 16 cm from the end, about 0.87 at 8 cm
        // and 0 at the tip.
        float d = hl - std::abs(z), r = 0.16f;
        if (d >= r) return 1.0f;
        float t = 1.0f - d / r;
        return std::sqrt(std::max(0.0f, 1.0f - t * t));
    }
};

// Right half of a cross-section, bottom centre to roof centre; the left half mirrors it.
constexpr int kHalf = 9;
// The bottom and roof centre points lie on the mirror line and are shared by both halves, hence
// two fewer than twice nine.
constexpr int kRing = 2 * kHalf - 2;  // 16 around
// Segment classes (by the right-half index of their lower end).
constexpr int kSideGlass = 5;  // 5 -> 6
constexpr int kRoofEdge = 6;   // 6 -> 7 and 7 -> 8 are the top

// The ring starts at the bottom centre, climbs the right side to the roof centre at index 8 and
// comes down the left through 9 to 15. Build picks points and classes segments by these indices,
// so adding a point means changing both.
std::array<Vector3, kRing> Section(const Profile& p, float z) {
    const CarShape& s = p.s;
    float hw = p.HalfWidth(z), deck = p.Deck(z), gh = p.Glasshouse(z), bottom = p.Bottom(z);
    float round = p.EndRound(z);
    float sideLow = std::max(s.groundClearance + 0.28f * s.bodyHeight, bottom + 0.03f);
    // The upper limit is itself kept at or above the lower one, because std::clamp is undefined
    // when they cross, as they could where a very low nose brings the deck down near sideLow.
    float sideHigh = std::clamp(s.groundClearance + 0.72f * s.bodyHeight, sideLow + 0.02f, std::max(deck - 0.06f, sideLow + 0.02f));
    // With no glasshouse the top is 86% of the body's width. It eases to the tumblehome share as
    // the glasshouse grows to 25 cm, so the width doesn't jump at the windscreen's foot.
    float roofHw = hw * (0.86f + (s.tumblehome - 0.86f) * std::clamp(gh / 0.25f, 0.0f, 1.0f));
    float top = deck + 0.02f + gh, crown = 0.035f;
    std::array<Vector3, kHalf> r = {
        Vector3(0, bottom, z),
        Vector3(hw * 0.93f, bottom, z),
        Vector3(hw, sideLow, z),
        Vector3(hw, sideHigh, z),
        Vector3(hw * 0.985f, deck - 0.01f, z),
        Vector3(hw * 0.93f, deck + 0.015f, z),
        Vector3(roofHw, top, z),
        Vector3(roofHw * 0.55f, top + crown * 0.75f, z),
        Vector3(0, top + crown, z),
    };
    // Pull the section in toward its middle at the ends.
    float midY = 0.5f * (bottom + top);
    for (Vector3& v : r) {
        // At the very tip, where round is 0, 86% of the width and 90% of the height remain.
        v.x *= 0.86f + 0.14f * round;
        v.y = midY + (v.y - midY) * (0.90f + 0.10f * round);
    }
    std::array<Vector3, kRing> ring;
    for (int i = 0; i < kHalf; ++i) ring[i] = r[i];
    for (int i = 1; i < kHalf - 1; ++i) ring[kHalf - 1 + i] = Vector3(-r[kHalf - 1 - i].x, r[kHalf - 1 - i].y, z);
    return ring;
}

// Where the window pillars stand between the windscreen and the rear window.
std::vector<float> Pillars(const Profile& p) {
    std::vector<float> out;
    float from = p.roofRear, to = p.roofFront, len = to - from;
    if (len < 0.8f) return out;
    // A bus gets a bay for each whole 1.3 m, so an 8 m roof has 6 bays and 5 pillars between them.
    // Other styles get one pillar in the middle, and only on a roof longer than 1.4 m.
    int bays = p.s.style == BodyStyle::Bus ? std::max(2, static_cast<int>(len / 1.3f)) : (len > 1.4f ? 2 : 1);
    for (int i = 1; i < bays; ++i) out.push_back(from + len * static_cast<float>(i) / static_cast<float>(bays));
    return out;
}

// Even cuts alone would miss the shape's corners, so extra ones go where the profile changes: near
// the ends, at the cabin's four key points, at both edges of each pillar and across each arch. The
// result rises from -hl to hl.
std::vector<float> Stations(const Profile& p, const std::vector<float>& pillars) {
    const CarShape& s = p.s;
    std::vector<float> z;
    const int uniform = 14;
    for (int i = 0; i <= uniform; ++i) z.push_back(-p.hl + s.length * static_cast<float>(i) / uniform);
    for (float d : {0.04f, 0.12f}) {
        z.push_back(p.hl - d);
        z.push_back(-p.hl + d);
    }
    for (float k : {p.cabFront, p.cabRear, p.roofFront, p.roofRear}) z.push_back(k);
    for (float k : pillars) {
        z.push_back(k - 0.06f);
        z.push_back(k + 0.06f);
    }
    float r = s.wheelRadius * s.archScale;
    for (float axle : {s.wheelbase * 0.5f, -s.wheelbase * 0.5f})
        for (int i = -3; i <= 3; ++i) z.push_back(axle + r * static_cast<float>(i) / 3.0f);
    for (float& v : z) v = std::clamp(v, -p.hl, p.hl);
    std::sort(z.begin(), z.end());
    // Cuts 5 cm apart or less are merged into the first of them, which avoids sliver quads.
    std::vector<float> out;
    for (float v : z)
        if (out.empty() || v - out.back() > 0.05f) out.push_back(v);
    // Merging can drop the nose itself: the cut at hl - 0.04 is kept and hl, only 4 cm further on,
    // is not. Moving the last cut to hl keeps the body's full length.
    if (out.back() < p.hl) out.back() = p.hl;
    return out;
}

} // namespace

float CarBodyLoft::TopAt(const CarShape& s, float z) {
    Profile p(s);
    // 0.055 is the 0.02 lift plus the 0.035 crown that Section gives the roof's centre point, so
    // these must change together.
    return p.Top(std::clamp(z, -p.hl, p.hl)) + 0.055f;
}

CarBodyLoft::Meshes CarBodyLoft::Build(const CarShape& s) {
    Profile p(s);
    std::vector<float> pillars = Pillars(p);
    std::vector<float> zs = Stations(p, pillars);
    const int n = static_cast<int>(zs.size());
    std::vector<std::array<Vector3, kRing>> grid;
    grid.reserve(zs.size());
    for (float z : zs) grid.push_back(Section(p, z));

    // Smooth normals from the neighbours along and around, turned to face outward.
    std::vector<std::array<Vector3, kRing>> normals(zs.size());
    for (int j = 0; j < n; ++j) {
        float cy = 0.5f * (p.Bottom(zs[j]) + p.Top(zs[j]));
        for (int i = 0; i < kRing; ++i) {
            Vector3 around = grid[j][(i + 1) % kRing] - grid[j][(i + kRing - 1) % kRing];
            // The first and last rings have a neighbour on one side only, so the clamped indices
            // take a one-sided difference there.
            Vector3 along = grid[std::min(j + 1, n - 1)][i] - grid[std::max(j - 1, 0)][i];
            Vector3 nrm = glm::cross(around, along);
            Vector3 out = grid[j][i] - Vector3(0, cy, zs[j]);
            if (glm::dot(nrm, out) < 0) nrm = -nrm;
            float len = glm::length(nrm);
            // Where neighbours coincide the cross product is useless, so the direction from the
            // ring's middle stands in, with a small z that keeps a zero vector from being
            // normalised.
            normals[j][i] = len > 1e-8f ? nrm / len : glm::normalize(out + Vector3(0, 0, 1e-4f));
        }
    }

    // Over the two sloping windows the top is glass; over the roof between them it is paint.
    auto glassZone = [&](float z) { return z > p.roofFront || z < p.roofRear; };
    // Tested at a quad's middle. Stations cuts at both edges of a pillar, 6 cm either side of k,
    // so the strip between those cuts has its middle on the pillar and is painted.
    auto onPillar = [&](float z) {
        return std::any_of(pillars.begin(), pillars.end(), [&](float k) { return std::abs(z - k) < 0.06f; });
    };
    MeshBuilder body("CarBody"), cabin("CarCabin");
    body.SetSlot("paint");
    cabin.SetSlot("paint");
    cabin.SetSlot("glass");
    for (int j = 0; j + 1 < n; ++j) {
        float zm = 0.5f * (zs[j] + zs[j + 1]);
        // Both cuts must stand clear of the deck, so the strip where the glasshouse starts to rise
        // stays with the body.
        bool inGlasshouse = p.Glasshouse(zs[j]) > 0.03f && p.Glasshouse(zs[j + 1]) > 0.03f;
        for (int i = 0; i < kRing; ++i) {
            int k = (i + 1) % kRing;
            // The right-half index of this segment's lower end (the left half mirrors).
            int seg = i < kHalf - 1 ? i : kRing - 1 - i;
            Vector3 q[4] = {grid[j][i], grid[j][k], grid[j + 1][k], grid[j + 1][i]};
            // Skips quads squeezed to almost no area, judged by the cross product of their
            // diagonals.
            if (glm::length(glm::cross(q[2] - q[0], q[3] - q[1])) < 1e-7f) continue;
            Vector3 nq[4] = {normals[j][i], normals[j][k], normals[j + 1][k], normals[j + 1][i]};
            Vector2 uv[4] = {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)};
            bool upper = seg >= kSideGlass;
            if (upper && inGlasshouse) {
                bool glass = seg == kSideGlass ? !onPillar(zm) : glassZone(zm);
                cabin.SetSlot(glass ? "glass" : "paint");
                cabin.SmoothQuad(q, nq, uv);
                continue;
            }
            // The underside and the arches' insides are dark.
            body.SetSlot(seg == 0 ? "trim" : "paint");
            body.SmoothQuad(q, nq, uv);
        }
    }
    // Flat end caps.
    for (int end : {0, n - 1}) {
        // Each cap is a fan around the ring's average point with a single normal, which keeps its
        // edge crisp against the smooth sides.
        Vector3 c(0.0f);
        for (const Vector3& v : grid[end]) c += v;
        c /= static_cast<float>(kRing);
        Vector3 out(0, 0, end == 0 ? -1.0f : 1.0f);
        for (int i = 0; i < kRing; ++i) {
            int k = (i + 1) % kRing;
            int seg = i < kHalf - 1 ? i : kRing - 1 - i;
            bool glass = seg >= kSideGlass && p.Glasshouse(zs[end]) > 0.03f;
            MeshBuilder& b = glass ? cabin : body;
            b.SetSlot(glass ? "glass" : "paint");
            b.Triangle(c, grid[end][i], grid[end][k], out);
        }
    }

    // Lamps, grille, bumpers and mirrors on the ends of the body.
    const std::array<Vector3, kRing>& front = grid[n - 1];
    const std::array<Vector3, kRing>& rear = grid[0];
    // Reads the lower edge, the shoulder just under the deck and the half width. Coming from
    // finished rings, they already include the taper and end rounding, so the trim fits the
    // narrowed ends.
    auto span = [](const std::array<Vector3, kRing>& r, float& lo, float& hi, float& hw) {
        lo = r[1].y;
        hi = r[4].y;
        hw = r[3].x;
    };
    float fLo, fHi, fHw, rLo, rHi, rHw;
    span(front, fLo, fHi, fHw);
    span(rear, rLo, rHi, rHw);
    float fz = p.hl, rz = -p.hl;
    body.SetSlot("trim");
    // The bumper's underside is level with the body's lower edge, and it stands out 1% of the half
    // width at each side.
    body.RoundedBox(Vector3(0, fLo + 0.09f, fz - 0.06f), Vector3(fHw * 2.02f, 0.18f, 0.2f), 0.05f);
    body.RoundedBox(Vector3(0, rLo + 0.09f, rz + 0.06f), Vector3(rHw * 2.02f, 0.18f, 0.2f), 0.05f);
    float grilleY = std::min(fLo + 0.28f, 0.5f * (fLo + fHi));
    body.Box(Vector3(0, grilleY, fz + 0.005f), Vector3(fHw * 0.9f, 0.13f, 0.04f));
    // Mirrors at the foot of the windscreen.
    if (p.cabFront < p.hl - 0.05f || s.style == BodyStyle::Bus || s.style == BodyStyle::Van) {
        float mz = std::min(p.cabFront, p.hl) - 0.15f, hw = p.HalfWidth(mz);
        body.SetSlot("paint");
        for (float x : {-1.0f, 1.0f}) body.Box(Vector3(x * (hw + 0.07f), p.belt + 0.08f, mz), Vector3(0.14f, 0.1f, 0.07f));
    }
    // The fixed height suits a tall front and the share a low one: the default nose spans about
    // 0.34 to 0.64 m, so its lamps sit at 0.56 and not 0.79. The grille and tail lamps choose the
    // same way.
    float lampY = std::min(fLo + 0.45f, fLo + 0.72f * (fHi - fLo));
    body.SetSlot("lights");
    for (float x : {-1.0f, 1.0f}) body.Box(Vector3(x * fHw * 0.66f, lampY, fz), Vector3(fHw * 0.48f, 0.09f, 0.06f));
    float tailY = std::min(rLo + 0.55f, rLo + 0.7f * (rHi - rLo));
    body.SetSlot("taillights");
    for (float x : {-1.0f, 1.0f}) body.Box(Vector3(x * rHw * 0.7f, tailY, rz), Vector3(rHw * 0.42f, 0.1f, 0.06f));

    // What tells the trades apart at a glance.
    if (s.style == BodyStyle::Taxi) {
        body.SetSlot("lights");
        // The sign's base is at Top + 0.03, just under the roof skin at + 0.055, so no gap shows
        // beneath it.
        body.RoundedBox(Vector3(0, p.Top(s.cabinOffset) + 0.1f, s.cabinOffset), Vector3(0.5f, 0.14f, 0.24f), 0.03f);
    }
    if (s.style == BodyStyle::Pickup) {
        // The load bed: a dark floor inside low walls over the deck behind the cab.
        float z0 = -p.hl + 0.15f, z1 = p.cabRear - 0.08f;
        // A cab that reaches back to the tail leaves no room, and the bed is left out.
        if (z1 > z0) {
            float hw = s.width * 0.5f - 0.1f, y = p.Deck(0.5f * (z0 + z1));
            body.SetSlot("trim");
            body.Box(Vector3(0, y + 0.01f, 0.5f * (z0 + z1)), Vector3(hw * 2 - 0.1f, 0.03f, z1 - z0));
            body.SetSlot("paint");
            for (float x : {-1.0f, 1.0f}) body.Box(Vector3(x * hw, y + 0.08f, 0.5f * (z0 + z1)), Vector3(0.08f, 0.16f, z1 - z0));
        }
    }
    return Meshes{body.Build(), cabin.Build()};
}

} // namespace content
