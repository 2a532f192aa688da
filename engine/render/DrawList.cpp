/*
 * Takes the per-frame snapshot of a camera and provides the small helpers that pack colours, lay
 * out quads and empty a list for reuse.
 */
#include "engine/render/DrawList.h"

#include "engine/core/Transform.h"

#include <algorithm>

namespace engine {

CameraView CameraView::Of(const Camera& camera) {
    CameraView v;
    v.camera = &camera;
    const Transform* t = camera.transform();
    v.position = t->position();
    v.right = t->right();
    v.up = t->up();
    v.forward = t->forward();
    v.view = camera.worldToCameraMatrix();
    v.projection = camera.projectionMatrix();
    v.viewProjection = v.projection * v.view;
    v.pixelRect = camera.pixelRect();
    // Captured with the matrices, so culling and light bounds use one bend for the whole list.
    v.bend = CurvedBend::FromGlobals();
    return v;
}

uint32_t PackColor(const Color& c) {
    // Adding a half rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
    auto b = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

void WriteQuad(DynamicVertex* out, const Vector3& bl, const Vector3& tl, const Vector3& tr, const Vector3& br,
               const Vector4& uv, uint32_t color) {
    DynamicVertex a{bl, {uv.x, uv.w}, color}, b{tl, {uv.x, uv.y}, color}, c{tr, {uv.z, uv.y}, color},
        d{br, {uv.z, uv.w}, color};
    // Both triangles share the bottom-left to top-right diagonal and keep the same winding.
    out[0] = a;
    out[1] = b;
    out[2] = c;
    out[3] = a;
    out[4] = c;
    out[5] = d;
}

// Leaves view and clear settings alone; Build overwrites them. Clearing vectors keeps their
// capacity for the next frame.
void DrawList::Clear() {
    instances.clear();
    vertices.clear();
    opaque.clear();
    transparent.clear();
    overlay.clear();
    visibleRenderers = culledRenderers = 0;
}

} // namespace engine
