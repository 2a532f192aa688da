#pragma once
// A sphere of `radius` at `center` (local space). Under a non-uniform scale the largest
// scale component sizes the radius.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    SphereCollider(const SphereCollider&) = default;

    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& c);
    float radius() const { return radius_; }
    void SetRadius(float r);  // negative taken as its absolute value

    Vector3 ClosestPoint(const Vector3& position) const override;

private:
    bool BuildShape(const Vector3& scale, detail::ShapeBuild& out) const override;
    Vector3 shapeCenter() const override { return center_; }

    Vector3 center_{0.0f};
    float radius_ = 0.5f;
};

} // namespace engine
