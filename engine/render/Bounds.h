#pragma once
// Axis-aligned box given by centre and half extents, as renderers report their world
// bounds. A plain value.
#include "engine/core/Math.h"

#include <glm/mat4x4.hpp>

namespace engine {

struct Bounds {
    Vector3 center{0.0f};
    Vector3 extents{0.0f};  // half the size

    Bounds() = default;
    Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}
    static Bounds FromMinMax(const Vector3& min, const Vector3& max) { return Bounds((min + max) * 0.5f, max - min); }

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void Encapsulate(const Vector3& p);
    void Encapsulate(const Bounds& b);
    void Expand(float amount) { extents += Vector3(amount * 0.5f); }
    bool Contains(const Vector3& p) const;
    bool Intersects(const Bounds& b) const;
    // The box around this box after an affine transform.
    Bounds Transformed(const glm::mat4& m) const;
};

// The six planes of a view volume, pointing inwards (x, y, z normal; w distance).
struct Frustum {
    Vector4 planes[6];
    // From a view-projection matrix with GL clip space (-w..w on every axis).
    static Frustum FromMatrix(const glm::mat4& viewProjection);
    bool Intersects(const Bounds& b) const;
};

} // namespace engine
