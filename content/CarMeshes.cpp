/*
 * Makes each part of a car as its own mesh and gathers them into a CarMeshSet. The body and cabin
 * come from CarBodyLoft; the other parts are put together here from simple solids. Tyre, rim,
 * spoiler and plate are built round their own origins, so they still have to be placed on the car.
 * AddTyre and AddRim write into a builder they are given, which lets Wheel join both in one mesh.
 */
#include "content/CarMeshes.h"

#include "content/CarBodyLoft.h"

#include "engine/render/MeshBuilder.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

using namespace engine;

namespace content {
namespace {

// Axle along x: the builder's cylinders run along y.
const glm::mat4 kAxleX = glm::rotate(glm::mat4(1.0f), -Mathf::PI * 0.5f, Vector3(0, 0, 1));  // +y -> +x

void AddTyre(MeshBuilder& b, float radius, float width) {
    b.SetSlot("tyre");
    b.SetTransform(kAxleX);
    b.Cylinder(Vector3(0.0f), radius, width, 20);
    // Wheel runs AddRim on this same builder next, and its ring is laid out in plain axes.
    b.ResetTransform();
}

void AddRim(MeshBuilder& b, float radius, float width) {
    b.SetSlot("rim");
    float face = width * 0.5f + 0.005f;  // just outside the tyre's outer wall
    // An outer ring, a hub and five spokes; the tyre's dark wall shows between them.
    const int seg = 20;
    for (int i = 0; i < seg; ++i) {
        float a0 = 2.0f * Mathf::PI * i / seg, a1 = 2.0f * Mathf::PI * (i + 1) / seg;
        auto at = [&](float a, float r) { return Vector3(face, std::cos(a) * r, std::sin(a) * r); };
        b.Quad(at(a0, radius * 0.6f), at(a0, radius * 0.74f), at(a1, radius * 0.74f), at(a1, radius * 0.6f),
               Vector3(1, 0, 0));
    }
    b.SetTransform(kAxleX);
    // The offset is along y because kAxleX turns y into x, which carries the hub out to the face.
    b.Cylinder(Vector3(0, face, 0), radius * 0.16f, 0.05f, 10);
    b.ResetTransform();
    for (int i = 0; i < 5; ++i) {
        float a = 2.0f * Mathf::PI * i / 5.0f;
        b.SetTransform(glm::rotate(glm::mat4(1.0f), a, Vector3(1, 0, 0)));
        // A spoke spans 0.15 to 0.61 of the radius, overlapping both the hub (0.16) and the ring's
        // inner edge (0.6).
        b.Box(Vector3(face, radius * 0.38f, 0), Vector3(0.03f, radius * 0.46f, radius * 0.14f));
    }
    b.ResetTransform();
}

} // namespace

// Lofts the whole car and keeps one half, as Cabin does; Build lofts once for both.
MeshPtr CarMeshes::Body(const CarShape& s) { return CarBodyLoft::Build(s).body; }

MeshPtr CarMeshes::Cabin(const CarShape& s) { return CarBodyLoft::Build(s).cabin; }

MeshPtr CarMeshes::Spoiler(const CarShape& s) {
    MeshBuilder b("Spoiler");
    float hw = s.width * 0.42f;
    b.SetSlot("trim");
    for (float x : {-hw * 0.7f, hw * 0.7f}) b.Box(Vector3(x, 0.12f, 0), Vector3(0.06f, 0.24f, 0.12f));
    b.SetSlot("paint");
    b.Wedge(Vector3(0, 0.27f, -0.02f), Vector3(hw * 2, 0.07f, 0.32f));
    return b.Build();
}

MeshPtr CarMeshes::Tyre(float radius, float width) {
    MeshBuilder b("Tyre");
    AddTyre(b, radius, width);
    return b.Build();
}

MeshPtr CarMeshes::Rim(float radius, float width) {
    MeshBuilder b("Rim");
    AddRim(b, radius, width);
    return b.Build();
}

MeshPtr CarMeshes::Wheel(float radius, float width) {
    MeshBuilder b("Wheel");
    AddTyre(b, radius, width);
    AddRim(b, radius, width);
    return b.Build();
}

MeshPtr CarMeshes::Plate() {
    MeshBuilder b("Plate");
    b.SetSlot("plate");
    b.Box(Vector3(0.0f), Vector3(0.52f, 0.12f, 0.02f));
    return b.Build();
}

CarMeshSet CarMeshes::Build(const CarShape& s) {
    CarMeshSet set;
    CarBodyLoft::Meshes loft = CarBodyLoft::Build(s);
    set.body = loft.body;
    set.cabin = loft.cabin;
    set.spoiler = Spoiler(s);
    set.tyre = Tyre(s.wheelRadius, s.wheelWidth);
    set.rim = Rim(s.wheelRadius, s.wheelWidth);
    set.plate = Plate();
    MeshBuilder shadow("CarShadow");
    // Lifted 2 cm to stay clear of the ground, and larger than the car so that it shows around the
    // edges: 2.31 by 4.95 m for the default shape.
    shadow.Plane(Vector3(0, 0.02f, 0), s.width * 1.25f, s.length * 1.15f);
    set.shadow = shadow.Build();
    return set;
}

} // namespace content
