#pragma once
// Lofts a car body from its shape: cross-sections along the car, each made from the side
// profile (sill, beltline, bonnet and boot, roof) and the plan outline at that point,
// joined into one closed surface with smooth normals and wheel arches cut over the
// axles. The glasshouse (windows, pillars, roof) comes out as a mesh of its own; where
// the two meet they share their vertices' positions and normals, so no seam shows.
// Lamps, grille, bumpers and mirrors are added to the body as small solids.
#include "content/CarMeshes.h"

namespace content {

class CarBodyLoft {
public:
    struct Meshes {
        engine::MeshPtr body;   // "paint", "trim", "lights", "taillights"
        engine::MeshPtr cabin;  // "paint", "glass"
    };
    static Meshes Build(const CarShape& s);
    // The body's top (bonnet, roof, boot or cargo box) on the centre line at `z`.
    static float TopAt(const CarShape& s, float z);
};

} // namespace content
