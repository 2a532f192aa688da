#pragma once
// A collider made from a CollisionMesh. Convex: the hull of the vertices, usable on
// dynamic bodies. Not convex: the exact triangles, for static colliders and kinematic
// bodies only (on a dynamic body it is left out of the body with a warning).
#include "engine/physics/CollisionMesh.h"
#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
public:
    MeshCollider() = default;
    MeshCollider(const MeshCollider&) = default;

    const std::shared_ptr<const CollisionMesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<const CollisionMesh> mesh);
    bool convex() const { return convex_; }
    void SetConvex(bool convex);

    // Convex meshes only; a triangle mesh answers `position` itself.
    Vector3 ClosestPoint(const Vector3& position) const override;

private:
    bool BuildShape(const Vector3& scale, detail::ShapeBuild& out) const override;

    std::shared_ptr<const CollisionMesh> mesh_;
    bool convex_ = false;
    mutable bool warnedClosestPoint_ = false;
};

} // namespace engine
