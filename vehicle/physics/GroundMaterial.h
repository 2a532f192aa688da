#pragma once
// The surface under a tyre or a body contact, keyed by the physics material of the
// ground collider. Shared by pointer, so a wheel keeps the entry it found even when the
// table that held it goes.
#include "engine/physics/PhysicMaterial.h"

#include <memory>

namespace KRT {

enum class SurfaceType { Hard = 0, Soft = 1 };
const char* ToString(SurfaceType v);

struct GroundMaterial {
    engine::PhysicMaterialPtr physicMaterial;  // identifies the surface
    float grip = 1.0f;                         // scales the tyre force
    float drag = 0.0f;                         // rolling drag of the surface
    SurfaceType surfaceType = SurfaceType::Hard;
};

using GroundMaterialPtr = std::shared_ptr<const GroundMaterial>;

} // namespace KRT
