#pragma once
// The parts of a procedural car, for a car facing +z standing on y = 0. Part meshes
// are made once per shape and shared by every car of that shape (CarAssembly).
// Body and cabin are one lofted surface (CarBodyLoft) cut in two along the beltline.
#include "engine/render/Mesh.h"

namespace content {

// What a body is lofted from (CarBodyLoft): its side profile, plan outline and glasshouse.
enum class BodyStyle { Hatchback, Saloon, Coupe, Sports, Supercar, Van, Lorry, Bus, Taxi, Pickup };

struct CarShape {
    BodyStyle style = BodyStyle::Saloon;
    float length = 4.3f, width = 1.85f;  // m
    float bodyHeight = 0.62f;            // m, lower body: sill to beltline
    float groundClearance = 0.22f;       // m under the body
    float cabinLength = 2.2f, cabinHeight = 0.55f;  // glasshouse at the beltline, roof above it
    float cabinOffset = -0.25f;          // m, cabin centre behind the body centre
    float wheelRadius = 0.36f, wheelWidth = 0.27f;
    float wheelbase = 2.6f;              // m between axles
    float bevel = 0.12f;
    // Side profile: the bonnet's and the boot's end heights as shares of bodyHeight (a
    // boot share above 1 stands a cargo box behind the cab), and the shares of the
    // cabin's length the windscreen and the rear window slope over.
    float noseHeight = 0.72f, tailHeight = 0.9f;
    float windscreen = 0.36f, rearWindow = 0.28f;
    float archScale = 1.16f;   // wheel arch radius over the wheel's
    float noseTaper = 0.12f;   // plan outline: how much narrower the nose is than the body
    float tumblehome = 0.80f;  // roof width over body width

    float track() const { return width * 0.5f - wheelWidth * 0.5f; }  // wheel centre x
    float beltline() const { return groundClearance + bodyHeight; }
    float roofHeight() const { return beltline() + cabinHeight; }
};

struct CarMeshSet {
    engine::MeshPtr body;     // "paint", "trim", "lights", "taillights"; in car space
    engine::MeshPtr cabin;    // "paint", "glass": the glasshouse, in car space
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
