#pragma once
// Checks shared by the tests of built meshes.
#include "engine/render/Mesh.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <functional>

#include <set>
#include <string>

namespace mesh_checks {

// Triangles wound against their normals (back-face culling would hide them).
inline int WronglyWound(const engine::Mesh& m) {
    int wrong = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        engine::Vector3 face = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
        engine::Vector3 n = m.normals[a] + m.normals[b] + m.normals[c];
        if (glm::length(face) > 1e-9f && glm::dot(face, n) <= 0.0f) ++wrong;
    }
    return wrong;
}

inline std::set<std::string> SlotNames(const engine::Mesh& m) {
    std::set<std::string> slots;
    for (const engine::SubMesh& sm : m.subMeshes) slots.insert(sm.name);
    return slots;
}

// A mesh made by a builder, with the slots it must have.
struct Built {
    const char* name;
    std::function<engine::MeshPtr()> make;
    std::set<std::string> slots;
};

// Valid, not empty, has exactly its slots, and every triangle faces the way its
// normals say (clockwise seen from the front), or back-face culling hides it.
inline void CheckBuilt(const Built& b) {
    engine::MeshPtr m = b.make();
    ASSERT_TRUE(m->Validate()) << b.name;
    ASSERT_GT(m->triangleCount(), 0u) << b.name;
    EXPECT_EQ(SlotNames(*m), b.slots) << b.name;
    EXPECT_EQ(WronglyWound(*m), 0) << b.name;
}

} // namespace mesh_checks
