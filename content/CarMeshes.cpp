#include "content/CarMeshes.h"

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
    b.Cylinder(Vector3(0, face, 0), radius * 0.16f, 0.05f, 10);
    b.ResetTransform();
    for (int i = 0; i < 5; ++i) {
        float a = 2.0f * Mathf::PI * i / 5.0f;
        b.SetTransform(glm::rotate(glm::mat4(1.0f), a, Vector3(1, 0, 0)));
        b.Box(Vector3(face, radius * 0.38f, 0), Vector3(0.03f, radius * 0.46f, radius * 0.14f));
    }
    b.ResetTransform();
}

} // namespace

MeshPtr CarMeshes::Body(const CarShape& s) {
    MeshBuilder b("CarBody");
    float y0 = s.groundClearance, yc = y0 + s.bodyHeight * 0.5f, hl = s.length * 0.5f, hw = s.width * 0.5f;
    b.SetSlot("paint");
    b.RoundedBox(Vector3(0, yc, 0), Vector3(s.width, s.bodyHeight, s.length), s.bevel);
    b.SetSlot("trim");
    // Bumpers and side skirts.
    b.RoundedBox(Vector3(0, y0 + 0.12f, hl - 0.05f), Vector3(s.width + 0.04f, 0.22f, 0.22f), 0.05f);
    b.RoundedBox(Vector3(0, y0 + 0.12f, -hl + 0.05f), Vector3(s.width + 0.04f, 0.22f, 0.22f), 0.05f);
    for (float x : {-hw, hw}) b.Box(Vector3(x, y0 + 0.06f, 0), Vector3(0.06f, 0.12f, s.wheelbase - s.wheelRadius * 2));
    // Grille.
    b.Quad(Vector3(-hw * 0.45f, yc - 0.12f, hl + 0.005f), Vector3(-hw * 0.45f, yc + 0.05f, hl + 0.005f),
           Vector3(hw * 0.45f, yc + 0.05f, hl + 0.005f), Vector3(hw * 0.45f, yc - 0.12f, hl + 0.005f), Vector3(0, 0, 1));
    float ly = yc + s.bodyHeight * 0.18f;
    b.SetSlot("lights");
    for (float x : {-hw * 0.7f, hw * 0.7f})
        b.Quad(Vector3(x - 0.22f, ly - 0.07f, hl + 0.01f), Vector3(x - 0.22f, ly + 0.07f, hl + 0.01f),
               Vector3(x + 0.22f, ly + 0.07f, hl + 0.01f), Vector3(x + 0.22f, ly - 0.07f, hl + 0.01f), Vector3(0, 0, 1));
    b.SetSlot("taillights");
    for (float x : {-hw * 0.72f, hw * 0.72f})
        b.Quad(Vector3(x - 0.24f, ly - 0.06f, -hl - 0.01f), Vector3(x - 0.24f, ly + 0.06f, -hl - 0.01f),
               Vector3(x + 0.24f, ly + 0.06f, -hl - 0.01f), Vector3(x + 0.24f, ly - 0.06f, -hl - 0.01f),
               Vector3(0, 0, -1));
    return b.Build();
}

MeshPtr CarMeshes::Cabin(const CarShape& s) {
    MeshBuilder b("CarCabin");
    float bw = s.width * 0.46f, tw = s.width * 0.38f, cl = s.cabinLength * 0.5f, h = s.cabinHeight;
    // Bottom corners at y = 0 (the top of the body); the roof is shorter and set back
    // so the windscreen slopes more than the rear window.
    float fz = cl, rz = -cl, tfz = cl - s.cabinLength * 0.38f, trz = -cl + s.cabinLength * 0.15f;
    Vector3 bfl(-bw, 0, fz), bfr(bw, 0, fz), brl(-bw, 0, rz), brr(bw, 0, rz);
    Vector3 tfl(-tw, h, tfz), tfr(tw, h, tfz), trl(-tw, h, trz), trr(tw, h, trz);
    b.SetSlot("paint");
    b.Quad(tfl, tfr, trr, trl, Vector3(0, 1, 0));
    b.SetSlot("glass");
    b.Quad(bfl, tfl, tfr, bfr, Vector3(0, cl - tfz, h));
    b.Quad(brl, trl, trr, brr, Vector3(0, -(trz - rz), -h));
    b.Quad(bfl, brl, trl, tfl, Vector3(-h, bw - tw, 0));
    b.Quad(bfr, brr, trr, tfr, Vector3(h, bw - tw, 0));
    return b.Build();
}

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
    set.body = Body(s);
    set.cabin = Cabin(s);
    set.spoiler = Spoiler(s);
    set.tyre = Tyre(s.wheelRadius, s.wheelWidth);
    set.rim = Rim(s.wheelRadius, s.wheelWidth);
    set.plate = Plate();
    MeshBuilder shadow("CarShadow");
    shadow.Plane(Vector3(0, 0.02f, 0), s.width * 1.25f, s.length * 1.15f);
    set.shadow = shadow.Build();
    return set;
}

} // namespace content
