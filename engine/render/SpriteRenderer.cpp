/*
 * Turns a sprite into one world-space quad per collection. Corners() supplies the local quad for
 * both bounds() and CollectDraws(), so the bounds match what is drawn.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/DrawCollector.h"

#include <utility>

namespace engine {

const MaterialPtr& SpriteRenderer::DefaultMaterial() {
    static const MaterialPtr m = Material::Create("Sprites-Default", Color::white, ShaderKind::Particle);
    return m;
}

void SpriteRenderer::Corners(Vector3 c[4]) const {
    Vector2 size = sprite ? sprite->worldSize() : Vector2(1.0f);
    Vector2 pivot = sprite ? sprite->pivot : Vector2(0.5f);
    float x0 = -pivot.x * size.x, x1 = x0 + size.x;
    float y0 = -pivot.y * size.y, y1 = y0 + size.y;
    c[0] = Vector3(x0, y0, 0);
    c[1] = Vector3(x0, y1, 0);
    c[2] = Vector3(x1, y1, 0);
    c[3] = Vector3(x1, y0, 0);
}

Bounds SpriteRenderer::bounds() const {
    Vector3 c[4];
    Corners(c);
    Bounds local = Bounds::FromMinMax(c[0], c[2]);
    return local.Transformed(transform()->localToWorldMatrix());
}

void SpriteRenderer::CollectDraws(DrawCollector& out) const {
    if (!sprite || !sprite->texture) return;
    const Material& m = material ? *material : *DefaultMaterial();
    const glm::mat4& model = transform()->localToWorldMatrix();
    Vector3 c[4];
    Corners(c);
    for (auto& p : c) p = Vector3(model * Vector4(p, 1.0f));
    Vector4 uv = sprite->uv();
    // Swapping coordinates mirrors the picture inside the same quad; the corners do not move, even
    // with an off-centre pivot.
    if (flipX) std::swap(uv.x, uv.z);
    if (flipY) std::swap(uv.y, uv.w);
    DynamicVertex* v = out.AddTriangles(m, sprite->texture.get(), 6, out.view().Depth(transform()->position()), sortingOrder);
    WriteQuad(v, c[0], c[1], c[2], c[3], uv, PackColor(color));
}

} // namespace engine
