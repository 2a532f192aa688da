/*
 * Boxes grow, overlap and transform by centre and half extents, and planes taken from a matrix
 * cull them; touching counts as inside throughout.
 */
#include "engine/render/Bounds.h"

#include <cmath>

namespace engine {

// A default box is the point at the origin, not an empty box, so growing one keeps the origin
// inside.
void Bounds::Encapsulate(const Vector3& p) { *this = FromMinMax(glm::min(min(), p), glm::max(max(), p)); }

void Bounds::Encapsulate(const Bounds& b) { *this = FromMinMax(glm::min(min(), b.min()), glm::max(max(), b.max())); }

bool Bounds::Contains(const Vector3& p) const {
    Vector3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

bool Bounds::Intersects(const Bounds& b) const {
    Vector3 d = glm::abs(b.center - center);
    Vector3 e = extents + b.extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
}

Bounds Bounds::Transformed(const glm::mat4& m) const {
    Bounds out;
    out.center = Vector3(m * Vector4(center, 1.0f));
    // Each output half extent is the sum of the absolute basis columns scaled by ours.
    for (int axis = 0; axis < 3; ++axis)
        out.extents[axis] = std::fabs(m[0][axis]) * extents.x + std::fabs(m[1][axis]) * extents.y +
                            std::fabs(m[2][axis]) * extents.z;
    return out;
}

Frustum Frustum::FromMatrix(const glm::mat4& vp) {
    Frustum f;
    glm::mat4 t = glm::transpose(vp);  // rows of vp as columns
    // The clip condition -w <= x is the same as (row 3 + row 0) . p >= 0, which gives an inward
    // plane; the others follow likewise.
    f.planes[0] = t[3] + t[0];         // left
    f.planes[1] = t[3] - t[0];         // right
    f.planes[2] = t[3] + t[1];         // bottom
    f.planes[3] = t[3] - t[1];         // top
    f.planes[4] = t[3] + t[2];         // near
    f.planes[5] = t[3] - t[2];         // far
    for (auto& p : f.planes) {
        float len = glm::length(Vector3(p));
        if (len > 0) p /= len;
    }
    return f;
}

bool Frustum::Intersects(const Bounds& b) const {
    for (const auto& p : planes) {
        Vector3 n(p);
        // The box's reach along the normal: extents (1, 2, 3) against (0, 1, 0) give 2. A box
        // outside near a frustum corner can still pass.
        float r = glm::dot(b.extents, glm::abs(n));
        if (glm::dot(n, b.center) + p.w < -r) return false;
    }
    return true;
}

} // namespace engine
