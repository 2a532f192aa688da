/*
 * Builds the primitive meshes from a table of name, builder and expected slots, passing each to
 * the shared mesh checks, then puts the closed, centred shapes through a direct test of their
 * normals.
 */
#include "engine/render/MeshBuilder.h"
#include "engine/render/PrimitiveMeshes.h"
#include "tests/support/MeshChecks.h"

#include <gtest/gtest.h>

#include <set>

using namespace engine;

namespace {

using mesh_checks::Built;

std::vector<Built> AllMeshes() {
    return {
        {"box", [] { return PrimitiveMeshes::Box(); }, {"main"}},
        {"rounded box", [] { return PrimitiveMeshes::RoundedBox(Vector3(2, 1, 4), 0.2f); }, {"main"}},
        {"cylinder", [] { return PrimitiveMeshes::Cylinder(); }, {"main"}},
        {"wedge", [] { return PrimitiveMeshes::Wedge(); }, {"main"}},
        {"plane", [] { return PrimitiveMeshes::Plane(); }, {"main"}},
        {"sphere", [] { return PrimitiveMeshes::Sphere(); }, {"main"}},
    };
}

TEST(ProceduralMeshesTest, EveryMeshIsValidFacesOutwardAndHasItsSlots) {
    for (const Built& b : AllMeshes()) mesh_checks::CheckBuilt(b);
}

TEST(ProceduralMeshesTest, ClosedSolidsFaceAwayFromTheirCentre) {
    for (MeshPtr m : {PrimitiveMeshes::Box(), PrimitiveMeshes::RoundedBox(Vector3(1), 0.2f), PrimitiveMeshes::Cylinder(),
                      PrimitiveMeshes::Sphere()}) {
        Vector3 c = m->bounds().center;
        // Every normal must have a positive part along the line from the bounds centre to its
        // vertex. A flat plane could not pass: its vertices lie level with the centre, so the dot
        // product would be 0.
        for (size_t i = 0; i < m->vertices.size(); ++i)
            EXPECT_GT(glm::dot(m->normals[i], m->vertices[i] - c), 0.0f) << m->name << " vertex " << i;
    }
}

} // namespace
