/*
 * Turns a centre and size into a Bullet box and finds the nearest point of that box to a position.
 * The setters mark the shape dirty, and BuildShape multiplies the size by the scale it is given.
 * ClosestPoint instead works unscaled in local space and leaves scale and rotation to the
 * transform.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>

namespace engine {

void BoxCollider::SetCenter(const Vector3& c) {
    center_ = c;
    MarkShapeDirty();
}

void BoxCollider::SetSize(const Vector3& s) {
    // A negative size would put the lower bound above the upper one in ClosestPoint's clamp.
    size_ = glm::abs(s);
    MarkShapeDirty();
}

bool BoxCollider::BuildShape(const Vector3& scale, detail::ShapeBuild& out) const {
    Vector3 full = size_ * scale;
    Vector3 half = full * 0.5f;
    auto box = std::make_unique<btBoxShape>(detail::ToBt(half));
    // The margin lies inside a box; keep it thinner than the box so flat boxes stay exact.
    float smallest = std::min({half.x, half.y, half.z});
    // A smallest half extent of 0.02 gives a margin of 0.01; from 0.08 up it stays at 0.04.
    box->setMargin(std::clamp(smallest * 0.5f, 0.0f, 0.04f));
    out.shape = std::move(box);
    out.volume = full.x * full.y * full.z;
    // Inertia of a solid box for unit mass, from full edge lengths: a 1 x 1 x 1 box gives 1/6
    // about each axis.
    out.unitInertia = Vector3(full.y * full.y + full.z * full.z, full.x * full.x + full.z * full.z,
                              full.x * full.x + full.y * full.y) / 12.0f;
    return true;
}

Vector3 BoxCollider::ClosestPoint(const Vector3& position) const {
    const Transform* t = transform();
    if (!t) return position;
    Vector3 local = t->InverseTransformPoint(position) - center_;
    Vector3 half = size_ * 0.5f;
    Vector3 clamped = glm::clamp(local, -half, half);
    // A point inside is returned as it came, without rounding from the trip through local space.
    if (clamped == local) return position;
    return t->TransformPoint(center_ + clamped);
}

} // namespace engine
