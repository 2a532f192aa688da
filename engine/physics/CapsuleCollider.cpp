/*
 * Builds a Bullet capsule along one of three local axes and finds the nearest point of the capsule
 * to a position. Height is measured tip to tip, caps included, so both BuildShape and WorldSegment
 * subtract the caps to get the straight part. Scale along the axis stretches the height, while
 * CrossScale picks the one that widens the radius.
 */
#include "engine/physics/CapsuleCollider.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>

namespace engine {
namespace {
// The capsule's radius grows with the larger of the two scales across its axis.
float CrossScale(const Vector3& s, int axis) {
    switch (axis) {
    case 0: return std::max(s.y, s.z);
    case 2: return std::max(s.x, s.y);
    default: return std::max(s.x, s.z);
    }
}
} // namespace

void CapsuleCollider::SetCenter(const Vector3& c) {
    center_ = c;
    MarkShapeDirty();
}

void CapsuleCollider::SetRadius(float r) {
    radius_ = std::fabs(r);
    MarkShapeDirty();
}

void CapsuleCollider::SetHeight(float h) {
    height_ = std::fabs(h);
    MarkShapeDirty();
}

void CapsuleCollider::SetDirection(int axis) {
    // direction_ is used as an index into vectors, so it must stay within 0 to 2; a refused value
    // leaves the old axis in place.
    if (axis < 0 || axis > 2) {
        Log::Warning("[CapsuleCollider] direction must be 0, 1 or 2, not " + std::to_string(axis));
        return;
    }
    direction_ = axis;
    MarkShapeDirty();
}

bool CapsuleCollider::BuildShape(const Vector3& scale, detail::ShapeBuild& out) const {
    float r = radius_ * CrossScale(scale, direction_);
    float h = height_ * scale[direction_];
    // Bullet takes the length between the cap centres. Radius 0.5 and height 2 give a core of 1;
    // height 0.5 gives 0, which is a sphere.
    float core = std::max(0.0f, h - 2.0f * r);
    switch (direction_) {
    case 0: out.shape = std::make_unique<btCapsuleShapeX>(r, core); break;
    case 2: out.shape = std::make_unique<btCapsuleShapeZ>(r, core); break;
    default: out.shape = std::make_unique<btCapsuleShape>(r, core); break;
    }
    // Taken from the core, not from h, so a capsule shorter than its own diameter still counts as
    // 2r long.
    float full = core + 2.0f * r;
    // A cylinder of length core plus the two caps, which together make one sphere.
    out.volume = Mathf::PI * r * r * core + 4.0f / 3.0f * Mathf::PI * r * r * r;
    // As a solid cylinder of the full length: close enough for a body's inertia.
    float axial = 0.5f * r * r;
    float across = (3.0f * r * r + full * full) / 12.0f;
    // Fills all three axes with the sideways value; the next line then overwrites the capsule's
    // own axis.
    out.unitInertia = Vector3(across);
    out.unitInertia[direction_] = axial;
    return true;
}

// Gives the world-space cap centres a and b and the scaled radius r. The collider must have a
// transform, which ClosestPoint checks before calling.
void CapsuleCollider::WorldSegment(Vector3& a, Vector3& b, float& r) const {
    const Transform* t = transform();
    Vector3 s = t->lossyScale();
    r = radius_ * CrossScale(s, direction_);
    // Height 2 and radius 0.5 at scale 1 give 0.5 to each side of the centre. When the caps take
    // up the whole height it is 0, and a equals b.
    float half = std::max(0.0f, height_ * s[direction_] * 0.5f - r);
    Vector3 axis(0.0f);
    axis[direction_] = 1.0f;
    Vector3 c = t->TransformPoint(center_);
    Vector3 dir = t->rotation() * axis;
    a = c - dir * half;
    b = c + dir * half;
}

Vector3 CapsuleCollider::ClosestPoint(const Vector3& position) const {
    if (!transform()) return position;
    Vector3 a, b;
    float r;
    WorldSegment(a, b, r);
    Vector3 ab = b - a;
    float len2 = Vec::SqrMagnitude(ab);
    // t is the position along the segment, held to 0..1 so that points past an end use that cap's
    // centre. A segment of no length would divide by zero, so it uses a.
    float t = len2 > 0.0f ? Mathf::Clamp01(Vec::Dot(position - a, ab) / len2) : 0.0f;
    Vector3 c = a + ab * t;
    Vector3 d = position - c;
    float len = Vec::Magnitude(d);
    // Points inside come back unchanged. For r of zero or more this also catches a point on the
    // segment, where len is 0 and r / len below would fail.
    if (len <= r) return position;
    return c + d * (r / len);
}

} // namespace engine
