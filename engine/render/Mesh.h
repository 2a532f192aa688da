#pragma once
// Triangle geometry on the CPU: positions, normals, texture coordinates, vertex colours
// and indices split into sub-meshes, one per material slot (the sub-mesh's name is the
// slot's name, e.g. "paint"). Shared between renderers through std::shared_ptr; the GL
// backend uploads it on first draw and again after MarkChanged(). Main thread only.
#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SubMesh {
    std::string name;         // the material slot's name
    uint32_t indexStart = 0;  // first index in Mesh::indices
    uint32_t indexCount = 0;
};

class Mesh {
public:
    Mesh();
    explicit Mesh(std::string name);

    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;  // empty: RecalculateNormals or flat lighting
    std::vector<Vector2> uv;       // empty: all zero
    std::vector<Color> colors;     // empty: white
    std::vector<uint32_t> indices;
    std::vector<SubMesh> subMeshes;  // empty: one sub-mesh over every index

    int subMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
    SubMesh GetSubMesh(int index) const;
    // -1 when no sub-mesh has that name.
    int SubMeshIndex(std::string_view slotName) const;

    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();
    // Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    size_t triangleCount() const { return indices.size() / 3; }

    // Call after editing the arrays: bounds are recomputed and the GPU copy refreshed.
    void MarkChanged();
    uint64_t version() const { return version_; }
    uint64_t id() const { return id_; }  // unique per mesh for the life of the process

    // Checks every index is in range and the per-vertex arrays match; logs the fault.
    bool Validate() const;

private:
    Bounds bounds_;
    uint64_t version_ = 1;
    uint64_t id_;
};

using MeshPtr = std::shared_ptr<Mesh>;

} // namespace engine
