/*
 * Builds three small meshes of fixed size by stacking primitives, each in a builder of its own, so
 * repeated calls give the same shape. Parts meet or overlap slightly where they join, so moving
 * one means checking its neighbours.
 */
#include "content/PickupMeshes.h"

#include "engine/render/MeshBuilder.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

using namespace engine;

namespace content {

MeshPtr PickupMeshes::Coin() {
    MeshBuilder b("Coin");
    // Built along y, then stood up so its faces look along z.
    b.SetTransform(glm::rotate(glm::mat4(1.0f), Mathf::PI * 0.5f, Vector3(1, 0, 0)));
    b.SetSlot("gold");
    b.Cylinder(Vector3(0.0f), 0.5f, 0.08f, 20);
    b.SetSlot("edge");
    // A raised ring and a centre boss on both faces.
    for (float s : {-1.0f, 1.0f}) {
        // The disc's faces are at 0.04, the ring reaches from 0.04 to 0.08 and the boss from 0.075
        // to 0.105, so each layer stands on the one below.
        b.Frustum(Vector3(0, s * 0.06f, 0), 0.42f, 0.38f, 0.04f, 20, true);
    }
    b.SetSlot("gold");
    for (float s : {-1.0f, 1.0f}) b.Cylinder(Vector3(0, s * 0.09f, 0), 0.3f, 0.03f, 16);
    return b.Build();
}

MeshPtr PickupMeshes::Diamond() {
    MeshBuilder b("Diamond");
    b.SetSlot("gem");
    const int n = 8;
    const float r = 0.5f, table = 0.3f, crownY = 0.25f, girdleY = 0.1f, tipY = -0.5f;
    for (int i = 0; i < n; ++i) {
        float a0 = 2.0f * Mathf::PI * i / n, a1 = 2.0f * Mathf::PI * (i + 1) / n;
        Vector3 g0(std::cos(a0) * r, girdleY, std::sin(a0) * r), g1(std::cos(a1) * r, girdleY, std::sin(a1) * r);
        Vector3 t0(std::cos(a0) * table, crownY, std::sin(a0) * table), t1(std::cos(a1) * table, crownY, std::sin(a1) * table);
        // The middle of the girdle edge points straight out from the axis, which gives the facet
        // its outward direction; the crown adds an upward part and the pavilion a downward one.
        Vector3 mid = (g0 + g1) * 0.5f;
        // Flat facets: crown, table and pavilion.
        b.Quad(g0, t0, t1, g1, Vector3(mid.x, 0.6f, mid.z));
        b.Triangle(Vector3(0, crownY, 0), t0, t1, Vector3(0, 1, 0));
        b.Triangle(g0, g1, Vector3(0, tipY, 0), Vector3(mid.x, -0.5f, mid.z));
    }
    return b.Build();
}

MeshPtr PickupMeshes::NitroCan() {
    MeshBuilder b("NitroCan");
    b.SetSlot("body");
    b.Cylinder(Vector3(0, -0.1f, 0), 0.25f, 0.7f, 16);
    // The shoulder starts where the cylinder ends, at y = 0.25, and the cap starts at its top,
    // 0.41.
    b.Frustum(Vector3(0, 0.33f, 0), 0.25f, 0.1f, 0.16f, 16, false);
    b.SetSlot("cap");
    b.Cylinder(Vector3(0, 0.47f, 0), 0.08f, 0.12f, 12);
    // A band round the bottle, 1 cm proud of it so that the two surfaces don't coincide.
    b.Cylinder(Vector3(0, -0.1f, 0), 0.26f, 0.12f, 16);
    return b.Build();
}

} // namespace content
