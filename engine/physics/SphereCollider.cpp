/*
 * Sphere geometry for the physics world: setters mark the shape dirty, BuildShape supplies the
 * Bullet sphere with its mass data, and ClosestPoint answers from the transform alone.
 */
#include "engine/physics/SphereCollider.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>

namespace engine {

void SphereCollider::SetCenter(const Vector3& c) {
    center_ = c;
    MarkShapeDirty();
}

void SphereCollider::SetRadius(float r) {
    radius_ = std::fabs(r);
    MarkShapeDirty();
}

bool SphereCollider::BuildShape(const Vector3& scale, detail::ShapeBuild& out) const {
    // The largest axis wins, keeping it round: radius 0.5 at scale (1, 2, 3) gives 1.5.
    float r = radius_ * std::max({scale.x, scale.y, scale.z});
    out.shape = std::make_unique<btSphereShape>(r);
    out.volume = 4.0f / 3.0f * Mathf::PI * r * r * r;
    out.unitInertia = Vector3(0.4f * r * r);
    return true;
}

Vector3 SphereCollider::ClosestPoint(const Vector3& position) const {
    const Transform* t = transform();
    if (!t) return position;
    Vector3 s = t->lossyScale();
    float r = radius_ * std::max({s.x, s.y, s.z});
    Vector3 c = t->TransformPoint(center_);
    Vector3 d = position - c;
    float len = Vec::Magnitude(d);
    // Inside points return unchanged, which also keeps len above zero below.
    if (len <= r) return position;
    return c + d * (r / len);
}

} // namespace engine
