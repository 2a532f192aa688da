#pragma once
// Draws a Sprite as a flat picture in the object's x-y plane (seen from either side),
// tinted by `color`. Sprites without a material use a shared alpha-blended one.
// Main thread only.
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    SpriteRenderer() = default;
    SpriteRenderer(const SpriteRenderer&) = default;

    SpritePtr sprite;
    Color color = Color::white;
    bool flipX = false, flipY = false;
    MaterialPtr material;  // none: the shared sprite material

    // The material every sprite, line and particle system without one uses.
    static const MaterialPtr& DefaultMaterial();

    Bounds bounds() const override;
    void CollectDraws(DrawCollector& out) const override;

private:
    // The quad's corners in local space: bottom-left, top-left, top-right, bottom-right.
    void Corners(Vector3 c[4]) const;
};

} // namespace engine
