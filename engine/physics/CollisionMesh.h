#pragma once
// Triangle data for mesh colliders, shared by every collider that uses it (sixty road
// segments share one mesh and one search tree). Immutable once made; the world's
// search tree is built on first use. Main thread only.
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

class btBvhTriangleMeshShape;
class btTriangleIndexVertexArray;

namespace engine {

class CollisionMesh {
public:
    // Indices are three per triangle; triangles with an index out of range are dropped
    // with a warning, and a trailing incomplete triangle is ignored.
    static std::shared_ptr<const CollisionMesh> Create(std::vector<Vector3> vertices, std::vector<uint32_t> indices);
    ~CollisionMesh();
    CollisionMesh(const CollisionMesh&) = delete;
    CollisionMesh& operator=(const CollisionMesh&) = delete;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
    // Local bounds of the vertices (zero for an empty mesh).
    Vector3 boundsMin() const { return min_; }
    Vector3 boundsMax() const { return max_; }

    // The unscaled triangle shape with its search tree; null for a mesh with no triangles.
    btBvhTriangleMeshShape* triangleShape() const;

private:
    CollisionMesh() = default;
    std::vector<Vector3> vertices_;
    std::vector<uint32_t> indices_;
    Vector3 min_{0.0f}, max_{0.0f};
    mutable std::unique_ptr<btTriangleIndexVertexArray> array_;
    mutable std::unique_ptr<btBvhTriangleMeshShape> shape_;
};

} // namespace engine
