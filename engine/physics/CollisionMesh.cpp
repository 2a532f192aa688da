/*
 * Turns raw vertex and index lists into checked mesh data and lends Bullet one shape over it.
 * Create filters the triangles and computes the bounds; triangleShape wraps the stored arrays on
 * its first call and returns the same shape afterwards.
 */
#include "engine/physics/CollisionMesh.h"
#include "engine/core/Log.h"

#include <btBulletCollisionCommon.h>

namespace engine {

std::shared_ptr<const CollisionMesh> CollisionMesh::Create(std::vector<Vector3> vertices, std::vector<uint32_t> indices) {
    std::shared_ptr<CollisionMesh> m(new CollisionMesh());
    size_t dropped = 0;
    std::vector<uint32_t> kept;
    kept.reserve(indices.size());
    // With 7 indices the loop runs for i = 0 and 3 and leaves the seventh out.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) {
            ++dropped;
            continue;
        }
        kept.insert(kept.end(), {a, b, c});
    }
    if (dropped) Log::Warning("[CollisionMesh] dropped " + std::to_string(dropped) + " triangles with indices out of range");
    m->vertices_ = std::move(vertices);
    m->indices_ = std::move(kept);
    // Bounds cover all vertices, including those that no kept triangle uses.
    if (!m->vertices_.empty()) {
        m->min_ = m->max_ = m->vertices_.front();
        for (const Vector3& v : m->vertices_) {
            m->min_ = glm::min(m->min_, v);
            m->max_ = glm::max(m->max_, v);
        }
    }
    return m;
}

// Defined here because the unique_ptr members need the complete Bullet types to delete them.
CollisionMesh::~CollisionMesh() = default;

btBvhTriangleMeshShape* CollisionMesh::triangleShape() const {
    if (indices_.empty()) return nullptr;
    if (!shape_) {
        // The arrays point into this object's vectors, which never change after Create.
        array_ = std::make_unique<btTriangleIndexVertexArray>(
            triangleCount(), reinterpret_cast<int*>(const_cast<uint32_t*>(indices_.data())), 3 * sizeof(uint32_t),
            static_cast<int>(vertices_.size()), const_cast<float*>(&vertices_.front().x), sizeof(Vector3));
        // The shape reads through array_, so array_ must outlive it; the members' declaration
        // order destroys shape_ first.
        shape_ = std::make_unique<btBvhTriangleMeshShape>(array_.get(), true, true);
    }
    return shape_.get();
}

} // namespace engine
