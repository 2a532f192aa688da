/*
 * Turns a list of points into a ribbon of quads, six vertices per segment, rebuilt on each
 * CollectDraws call for that call's view. The points go through WorldPoint, which applies the
 * object's transform when they are local, and each segment is turned about its own line to face
 * the eye. The sort depth comes from the centre of bounds(), so the whole line sorts as one piece.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/DrawCollector.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

namespace engine {

void LineRenderer::SetPositionCount(int count) { positions_.resize(std::max(count, 0), Vector3(0.0f)); }

void LineRenderer::SetPosition(int index, const Vector3& p) {
    if (index >= 0 && index < positionCount()) positions_[index] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions_[index] : Vector3(0.0f);
}

void LineRenderer::SetPositions(std::span<const Vector3> points) { positions_.assign(points.begin(), points.end()); }

Vector3 LineRenderer::WorldPoint(int i) const {
    // No range check here: the callers pass only indices below positionCount().
    return useWorldSpace ? positions_[i] : transform()->TransformPoint(positions_[i]);
}

Bounds LineRenderer::bounds() const {
    if (positions_.empty()) return Bounds(transform()->position(), Vector3(0.0f));
    Bounds b(WorldPoint(0), Vector3(0.0f));
    for (int i = 1; i < positionCount(); ++i) b.Encapsulate(WorldPoint(i));
    b.Expand(std::max(startWidth, endWidth));
    return b;
}

void LineRenderer::CollectDraws(DrawCollector& out) const {
    int n = positionCount();
    if (n < 2) return;
    // Four points give three segments, or four with loop, the last running from point 3 back to
    // point 0 through the modulo below.
    int segments = loop ? n : n - 1;
    const Material& m = material ? *material : *SpriteRenderer::DefaultMaterial();
    const CameraView& view = out.view();
    DynamicVertex* v = out.AddTriangles(m, nullptr, static_cast<size_t>(segments) * 6, view.Depth(bounds().center),
                                        sortingOrder);
    for (int s = 0; s < segments; ++s) {
        // Blending goes by segment count, not length: with four segments, segment 1 covers 0.25 to
        // 0.5 however long it is.
        float t0 = static_cast<float>(s) / segments, t1 = static_cast<float>(s + 1) / segments;
        Vector3 a = WorldPoint(s), b = WorldPoint((s + 1) % n);
        // The ribbon's side is across the segment and across the line of sight.
        Vector3 side = Vec::Normalized(glm::cross(b - a, a - view.position));
        // The cross product vanishes when the segment has no length or points straight at the eye;
        // the camera's up then still gives the ribbon a width.
        if (side == Vector3(0.0f)) side = view.up;
        Vector3 wa = side * (Mathf::LerpUnclamped(startWidth, endWidth, t0) * 0.5f);
        Vector3 wb = side * (Mathf::LerpUnclamped(startWidth, endWidth, t1) * 0.5f);
        uint32_t ca = PackColor(Color::Lerp(startColor, endColor, t0));
        uint32_t cb = PackColor(Color::Lerp(startColor, endColor, t1));
        DynamicVertex* q = v + s * 6;
        WriteQuad(q, a - wa, a + wa, b + wb, b - wb, Vector4(0, 0, 1, 1), ca);
        // The far end takes its own colour.
        q[2].color = q[4].color = q[5].color = cb;
    }
}

} // namespace engine
