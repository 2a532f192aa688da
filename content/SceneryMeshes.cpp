/*
 * Builds a block and a tree from simple solids, with the proportions worked out from the sizes
 * passed in. Each method fills its own MeshBuilder, setting the slot before the shapes that belong
 * to it, and returns the built mesh; nothing is kept between calls.
 */
#include "content/SceneryMeshes.h"

#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace content {

MeshPtr SceneryMeshes::Building(float width, float depth, float height, float floorHeight) {
    MeshBuilder b("Building");
    b.SetSlot("wall");
    b.Box(Vector3(0, height * 0.5f, 0), Vector3(width, height, depth));
    b.SetSlot("roof");
    b.Box(Vector3(0, height + 0.2f, 0), Vector3(width + 0.4f, 0.4f, depth + 0.4f));
    b.SetSlot("window");
    // One row fewer than the floors that fit, so the top row stays clear of the roof: 24 m at 3 m
    // gives 8 - 1 = 7 rows, centred at y = 3 to 21. A low block still gets one.
    int floors = std::max(1, static_cast<int>(height / std::max(floorHeight, 1.0f)) - 1);
    // off holds the panes 3 cm in front of the wall; in the same plane the two would flicker.
    const float winW = 1.4f, winH = 1.5f, off = 0.03f;
    // Each facade: its outward normal and the axis along it.
    struct Facade {
        Vector3 normal, along;
        float halfLength, halfDepth;
    };
    const Facade facades[] = {{{0, 0, -1}, {1, 0, 0}, width * 0.5f, depth * 0.5f},
                              {{0, 0, 1}, {1, 0, 0}, width * 0.5f, depth * 0.5f},
                              {{-1, 0, 0}, {0, 0, 1}, depth * 0.5f, width * 0.5f},
                              {{1, 0, 0}, {0, 0, 1}, depth * 0.5f, width * 0.5f}};
    for (const Facade& f : facades) {
        // About one window per 3 m, evenly spread: 12 m gives 4, at u = -4.5, -1.5, 1.5 and 4.5.
        int cols = std::max(1, static_cast<int>(f.halfLength * 2 / 3.0f));
        for (int fl = 0; fl < floors; ++fl)
            for (int c = 0; c < cols; ++c) {
                float u = -f.halfLength + (c + 0.5f) * (f.halfLength * 2 / cols);
                float y = floorHeight * (fl + 1);
                Vector3 base = f.normal * (f.halfDepth + off) + f.along * u + Vector3(0, y, 0);
                Vector3 du = f.along * (winW * 0.5f), dv(0, winH * 0.5f, 0);
                b.Quad(base - du - dv, base - du + dv, base + du + dv, base + du - dv, f.normal);
            }
    }
    return b.Build();
}

MeshPtr SceneryMeshes::Tree(float height, bool round) {
    MeshBuilder b("Tree");
    float trunk = height * 0.35f;
    b.SetSlot("trunk");
    b.Cylinder(Vector3(0, trunk * 0.5f, 0), height * 0.04f, trunk, 6);
    b.SetSlot("leaves");
    if (round) {
        float r = height * 0.33f;
        b.Sphere(Vector3(0, trunk + r * 0.8f, 0), r, 5, 8);
    } else {
        float crown = height - trunk * 0.7f;
        // Cones 0.6 of the crown tall, centred at 0.3 and 0.7 of it, overlap by a fifth of the
        // crown and put the upper tip exactly at height.
        b.Frustum(Vector3(0, trunk * 0.7f + crown * 0.3f, 0), height * 0.22f, 0.0f, crown * 0.6f, 8);
        b.Frustum(Vector3(0, trunk * 0.7f + crown * 0.7f, 0), height * 0.15f, 0.0f, crown * 0.6f, 8);
    }
    return b.Build();
}

} // namespace content
