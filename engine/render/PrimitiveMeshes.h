#pragma once
// Single solids as ready meshes, centred on the origin, one slot named "main".
// Each call makes a new mesh: build once and share it between renderers.
#include "engine/render/Mesh.h"

namespace engine {

class PrimitiveMeshes {
public:
    static MeshPtr Box(const Vector3& size = Vector3(1.0f));
    static MeshPtr RoundedBox(const Vector3& size, float bevel);
    static MeshPtr Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 16);  // axis y
    static MeshPtr Wedge(const Vector3& size = Vector3(1.0f));  // high at -z, low at +z
    static MeshPtr Plane(float sizeX = 10.0f, float sizeZ = 10.0f);  // faces +y
    static MeshPtr Sphere(float radius = 0.5f, int rings = 8, int segments = 12);
};

} // namespace engine
