/*
 * Builds a Bullet shape from a shared CollisionMesh and answers closest-point queries on it. The
 * convex flag picks the path: a hull made afresh from scaled vertices, or a scaled wrapper around
 * the mesh's shared triangle shape. Changing the mesh or the flag marks the shape dirty, which
 * leads back to BuildShape.
 */
#include "engine/physics/MeshCollider.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorldImpl.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

namespace engine {
namespace {
constexpr float kHullMargin = 0.005f;  // hull margins grow the shape outward: keep them thin
}

// There is no equality check, so setting the same mesh again also marks the shape dirty.
void MeshCollider::SetSharedMesh(std::shared_ptr<const CollisionMesh> mesh) {
    mesh_ = std::move(mesh);
    MarkShapeDirty();
}

void MeshCollider::SetConvex(bool convex) {
    if (convex_ == convex) return;
    convex_ = convex;
    MarkShapeDirty();
}

bool MeshCollider::BuildShape(const Vector3& scale, detail::ShapeBuild& out) const {
    if (!mesh_ || mesh_->vertices().empty()) return false;
    Vector3 size = (mesh_->boundsMax() - mesh_->boundsMin()) * scale;
    if (convex_) {
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the bounds update, which then runs once after the last point
        // instead of for each one.
        for (const Vector3& v : mesh_->vertices()) hull->addPoint(detail::ToBt(v * scale), false);
        hull->recalcLocalAabb();
        hull->setMargin(kHullMargin);
        out.shape = std::move(hull);
        // The bounding box stands in for the hull's mass distribution.
        out.volume = size.x * size.y * size.z;
        // Inertia of a solid box per unit of mass: for a size of (2, 1, 4) the x entry is (1 + 16)
        // / 12, about 1.42.
        out.unitInertia = Vector3(size.y * size.y + size.z * size.z, size.x * size.x + size.z * size.z,
                                  size.x * size.x + size.y * size.y) / 12.0f;
        out.centroid = (mesh_->boundsMin() + mesh_->boundsMax()) * 0.5f * scale;
        return true;
    }
    btBvhTriangleMeshShape* tri = mesh_->triangleShape();
    if (!tri) return false;
    // The wrapper applies this collider's scale and only points to the shared shape, so the mesh
    // must stay alive as long as the wrapper is used.
    out.shape = std::make_unique<btScaledBvhTriangleMeshShape>(tri, detail::ToBt(scale));
    out.concave = true;
    return true;
}

Vector3 MeshCollider::ClosestPoint(const Vector3& position) const {
    const Transform* t = transform();
    if (!t || !mesh_ || mesh_->vertices().empty()) return position;
    // The warning is given once per collider, because a query may come every frame.
    if (!convex_) {
        if (!warnedClosestPoint_)
            Log::Warning("[MeshCollider] ClosestPoint needs a convex mesh; '" + name() + "' answers the point itself");
        warnedClosestPoint_ = true;
        return position;
    }
    // Work in the collider's local frame, where the hull is exactly its vertices.
    Vector3 local = t->InverseTransformPoint(position);
    btConvexHullShape hull;
    for (const Vector3& v : mesh_->vertices()) hull.addPoint(detail::ToBt(v), false);
    hull.recalcLocalAabb();
    hull.setMargin(0.0f);
    // A sphere of radius zero stands for the query point, which lets the convex-against-convex
    // detector measure point to hull.
    btSphereShape point(0.0f);
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    btGjkPairDetector gjk(&point, &hull, &simplex, &epa);
    btGjkPairDetector::ClosestPointInput in;
    in.m_transformA.setIdentity();
    in.m_transformA.setOrigin(detail::ToBt(local));
    in.m_transformB.setIdentity();
    btPointCollector out;
    gjk.getClosestPoints(in, out, nullptr);
    // No result or a distance of zero or less means the point is inside or on the hull, so it is
    // its own answer.
    if (!out.m_hasResult || out.m_distance <= 0.0f) return position;
    // m_pointInWorld lies on the hull (B); the normal points from B toward A.
    return t->TransformPoint(detail::ToGlm(out.m_pointInWorld));
}

} // namespace engine
