#pragma once
// The parts of a procedural car, for a car facing +z standing on y = 0. Part meshes
// are made once per shape and shared by every car of that shape (CarAssembly).
#include "engine/render/Mesh.h"

namespace content {

struct CarShape {
    float length = 4.3f, width = 1.85f;  // m
    float bodyHeight = 0.62f;            // m, lower body
    float groundClearance = 0.22f;       // m under the body
    float cabinLength = 2.2f, cabinHeight = 0.55f;
    float cabinOffset = -0.25f;          // m, cabin centre behind the body centre
    float wheelRadius = 0.36f, wheelWidth = 0.27f;
    float wheelbase = 2.6f;              // m between axles
    float bevel = 0.12f;

    float track() const { return width * 0.5f - wheelWidth * 0.5f; }  // wheel centre x
};

struct CarMeshSet {
    engine::MeshPtr body;     // "paint", "trim", "lights", "taillights"
    engine::MeshPtr cabin;    // "paint", "glass"
    engine::MeshPtr spoiler;  // "paint", "trim"
    engine::MeshPtr tyre;     // "tyre"; axle along x
    engine::MeshPtr rim;      // "rim"; spokes face +x
    engine::MeshPtr plate;    // "plate"; faces -z
    engine::MeshPtr shadow;   // "main"; a flat patch under the car
};

class CarMeshes {
public:
    static CarMeshSet Build(const CarShape& shape = {});
    static engine::MeshPtr Body(const CarShape& shape);
    static engine::MeshPtr Cabin(const CarShape& shape);
    static engine::MeshPtr Spoiler(const CarShape& shape);
    static engine::MeshPtr Tyre(float radius, float width);
    // Hub, rim ring and five spokes.
    static engine::MeshPtr Rim(float radius, float width);
    // Tyre and rim in one mesh (slots "tyre", "rim").
    static engine::MeshPtr Wheel(float radius, float width);
    static engine::MeshPtr Plate();
};

} // namespace content
