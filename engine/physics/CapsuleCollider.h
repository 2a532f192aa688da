#pragma once
// A capsule: a cylinder with hemispherical ends, `height` end to end (caps included)
// along the local axis `direction` (0 = x, 1 = y, 2 = z), `radius` around it.
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(const CapsuleCollider&) = default;

    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& c);
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    int direction() const { return direction_; }
    void SetDirection(int axis);  // 0, 1 or 2; others are refused with a warning

    Vector3 ClosestPoint(const Vector3& position) const override;

private:
    bool BuildShape(const Vector3& scale, detail::ShapeBuild& out) const override;
    Vector3 shapeCenter() const override { return center_; }
    // World-space end points of the core segment and the world radius.
    void WorldSegment(Vector3& a, Vector3& b, float& r) const;

    Vector3 center_{0.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

} // namespace engine
