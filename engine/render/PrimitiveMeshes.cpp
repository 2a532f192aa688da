/*
 * Builds single solids, each method naming a MeshBuilder after its shape, adding that one solid at
 * the zero vector and returning what Build gives. The builder lives only for the call, so no state
 * passes between calls. Sizes, bevel and segment counts go to the builder as given, with no check
 * here.
 */
#include "engine/render/PrimitiveMeshes.h"

#include "engine/render/MeshBuilder.h"

namespace engine {

MeshPtr PrimitiveMeshes::Box(const Vector3& size) {
    MeshBuilder b("Box");
    b.Box(Vector3(0.0f), size);
    return b.Build();
}

MeshPtr PrimitiveMeshes::RoundedBox(const Vector3& size, float bevel) {
    MeshBuilder b("RoundedBox");
    b.RoundedBox(Vector3(0.0f), size, bevel);
    return b.Build();
}

MeshPtr PrimitiveMeshes::Cylinder(float radius, float height, int segments) {
    MeshBuilder b("Cylinder");
    b.Cylinder(Vector3(0.0f), radius, height, segments);
    return b.Build();
}

MeshPtr PrimitiveMeshes::Wedge(const Vector3& size) {
    MeshBuilder b("Wedge");
    b.Wedge(Vector3(0.0f), size);
    return b.Build();
}

MeshPtr PrimitiveMeshes::Plane(float sizeX, float sizeZ) {
    MeshBuilder b("Plane");
    b.Plane(Vector3(0.0f), sizeX, sizeZ);
    return b.Build();
}

MeshPtr PrimitiveMeshes::Sphere(float radius, int rings, int segments) {
    MeshBuilder b("Sphere");
    b.Sphere(Vector3(0.0f), radius, rings, segments);
    return b.Build();
}

} // namespace engine
