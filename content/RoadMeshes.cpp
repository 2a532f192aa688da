/*
 * Builds straight pieces of road, barrier and tunnel that start at z = 0 and run along +z for
 * their length. RoadSegment lays flat bands through Band and Strip, while Barrier and Tunnel are
 * made of boxes and quads. Band and Tunnel cut their length with Sections. Lane 0 is centred on x
 * = 0 and further lanes go toward -x.
 */
#include "content/RoadMeshes.h"

#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace content {
namespace {
constexpr float kMarkHeight = 0.03f;  // above the asphalt, clear of depth fighting

constexpr float kSection = 5.0f;    // m; long pieces are cut so the bend stays smooth

// Rounds up, so no section is longer than the step, which itself is at least 0.5 m: 12 m at a step
// of 5 gives three sections of 4 m.
int Sections(float length, float step) { return std::max(1, static_cast<int>(std::ceil(length / std::max(step, 0.5f)))); }

// A flat band on the ground from x0 to x1 over [z0, z1], cut into sections.
void Band(MeshBuilder& b, float x0, float x1, float y, float z0, float z1, float step) {
    int n = Sections(z1 - z0, step);
    for (int i = 0; i < n; ++i) {
        float a = z0 + (z1 - z0) * i / n, c = z0 + (z1 - z0) * (i + 1) / n;
        // Texture coordinates in metres, so a tiled texture keeps its scale.
        b.Quad(Vector3(x0, y, a), Vector3(x0, y, c), Vector3(x1, y, c), Vector3(x1, y, a), Vector3(0, 1, 0),
               Vector4(0, -c, x1 - x0, -a));
    }
}

void Strip(MeshBuilder& b, float x, float width, float z0, float z1, float step) {
    Band(b, x - width * 0.5f, x + width * 0.5f, kMarkHeight, z0, z1, step);
}
} // namespace

MeshPtr RoadMeshes::RoadSegment(const RoadSettings& s) {
    int lanes = std::max(s.laneCount, 1);
    float w = std::max(s.laneWidth, 0.5f), len = std::max(s.length, 0.1f);
    // Three lanes of 3.5 m reach from x = -8.75 to 1.75.
    float right = w * 0.5f, left = -(lanes - 1) * w - w * 0.5f;
    MeshBuilder b("RoadSegment");

    b.SetSlot("asphalt");
    Band(b, left, right, 0.0f, 0.0f, len, s.step);

    b.SetSlot("shoulder");
    if (s.shoulderWidth > 0) {
        float sw = s.shoulderWidth;
        // Each x0 is a shoulder's lower edge in x, so both meet the asphalt's sides without
        // overlapping it.
        for (float x0 : {right, left - sw}) Band(b, x0, x0 + sw, -0.02f, 0.0f, len, s.step);
    }

    b.SetSlot("marks");
    float mw = std::max(s.markWidth, 0.01f);
    // Centred one line width in, which leaves half a width of asphalt outside the line.
    Strip(b, right - mw, mw, 0, len, s.step);
    Strip(b, left + mw, mw, 0, len, s.step);
    // The floor keeps the dash loop moving when both lengths are zero.
    float period = std::max(s.dashLength + s.gapLength, 0.1f);
    for (int i = 0; i + 1 < lanes; ++i) {
        float x = -(i + 0.5f) * w;
        // This divider gets two unbroken lines with one line width between them; an index that
        // matches no divider leaves them all dashed.
        if (i == s.solidDivider) {
            Strip(b, x - mw, mw, 0, len, s.step);
            Strip(b, x + mw, mw, 0, len, s.step);
            continue;
        }
        // Dashes start afresh at z = 0 and the last is cut at the end: with 3 m dashes and 6 m
        // gaps, 20 m gets them at 0, 9 and 18, the last 2 m long. Pieces laid end to end keep the
        // rhythm only if their length is a multiple of the period.
        for (float z = 0; z < len; z += period) Strip(b, x, mw, z, std::min(z + s.dashLength, len), s.step);
    }
    return b.Build();
}

MeshPtr RoadMeshes::Barrier(float length, float height) {
    MeshBuilder b("Barrier");
    length = std::max(length, 0.5f);
    b.SetSlot("post");
    // Counts the bays, and there is one post more than that: 10 m gives two bays of 5 m and three
    // posts.
    int posts = std::max(1, static_cast<int>(length / 4.0f));
    for (int i = 0; i <= posts; ++i) {
        float z = length * i / posts;
        b.Box(Vector3(0, height * 0.5f, z), Vector3(0.12f, height, 0.12f));
    }
    b.SetSlot("rail");
    for (int i = 0; i < posts; ++i) {
        float z0 = length * i / posts, z1 = length * (i + 1) / posts;
        b.RoundedBox(Vector3(-0.08f, height * 0.8f, (z0 + z1) * 0.5f), Vector3(0.08f, 0.32f, z1 - z0), 0.03f);
    }
    return b.Build();
}

MeshPtr RoadMeshes::Tunnel(float innerWidth, float height, float length) {
    MeshBuilder b("Tunnel");
    // The arch normally rises by half of hw: 12 m wide and 6 m high gives 3 m walls and a 3 m
    // rise.
    float hw = std::max(innerWidth, 1.0f) * 0.5f, wall = std::max(height - hw * 0.5f, 1.0f);
    const float t = 0.6f;  // shell thickness
    const int seg = 10;
    float rise = std::max(height - wall, 0.5f);
    auto arch = [&](float radiusScale, int i) {
        float a = Mathf::PI * i / seg;
        return Vector3(std::cos(a) * hw * radiusScale, wall + std::sin(a) * rise * radiusScale, 0.0f);
    };
    int sections = Sections(length, kSection);
    for (int s = 0; s < sections; ++s) {
        float z0 = length * s / sections, z1 = length * (s + 1) / sections;
        Vector3 dz(0, 0, z1 - z0), at(0, 0, z0);
        b.SetSlot("wall");
        for (float x : {-hw - t * 0.5f, hw + t * 0.5f})
            b.Box(Vector3(x, wall * 0.5f, (z0 + z1) * 0.5f), Vector3(t, wall, z1 - z0));
        // A flattened arch over the walls, faced inside and out.
        for (int i = 0; i < seg; ++i)
            for (float k : {1.0f, 1.0f + t / hw}) {
                Vector3 a = arch(k, i) + at, c = arch(k, i + 1) + at;
                // Points from the arch's centre line to the quad, so it is negated for the inner
                // skin, which faces the road.
                Vector3 mid = (a + c) * 0.5f - Vector3(0, wall, z0);
                b.Quad(a, a + dz, c + dz, c, k > 1.0f ? mid : -mid);
            }
    }
    b.SetSlot("lamp");
    // A lamp covers z to z + 2, so the test keeps it inside the tunnel; 4 m or less gets none.
    for (float z = 2.0f; z + 2.0f < length; z += 8.0f)
        b.Box(Vector3(0, wall + rise - 0.15f, z + 1.0f), Vector3(0.6f, 0.1f, 2.0f));
    return b.Build();
}

} // namespace content
