#pragma once
// An oriented box: `size` along the transform's axes, centred at `center` (both in the
// transform's local space, scaled by its world scale).
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(const BoxCollider&) = default;

    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& c);
    Vector3 size() const { return size_; }
    void SetSize(const Vector3& s);  // negative components are taken as their absolute value

    Vector3 ClosestPoint(const Vector3& position) const override;

private:
    bool BuildShape(const Vector3& scale, detail::ShapeBuild& out) const override;
    Vector3 shapeCenter() const override { return center_; }

    Vector3 center_{0.0f};
    Vector3 size_{1.0f};
};

} // namespace engine
