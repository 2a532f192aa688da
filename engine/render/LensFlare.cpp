/*
 * Projects the flare's source point into the camera's view and emits a row of screen quads along
 * the line from that point through the view centre. RenderSystem tracks the component as its
 * participation changes.
 */
#include "engine/render/LensFlare.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawCollector.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>

namespace engine {

// registryIndex_ is not copied, so a copy starts at -1, as unregistered.
LensFlare::LensFlare(const LensFlare& o)
    : Component(o), brightness(o.brightness), color(o.color), size(o.size), texture(o.texture) {}

LensFlare::~LensFlare() {
    if (registryIndex_ >= 0) RenderSystem::Get().Unregister(this);
}

void LensFlare::OnParticipationChanged(bool participating) { RenderSystem::Get().Track(this, participating); }

int LensFlare::layer() const { return gameObject() ? gameObject()->layer() : 0; }

Vector3 LensFlare::SourcePoint(const Vector3& cameraPosition, float farClip) const {
    const Light* light = GetComponent<Light>();
    // A directional light has no position, so the point is placed against its direction, within
    // the far plane: 900 units away for a far clip of 1000.
    if (light && light->type == LightType::Directional)
        return cameraPosition - light->direction() * (farClip * 0.9f);
    return transform()->position();
}

void LensFlare::CollectQuads(DrawCollector& out) const {
    // Written as a negation so that NaN is rejected too.
    if (!(brightness > 0.0f)) return;
    const CameraView& view = out.view();
    const Camera& cam = *view.camera;
    Vector3 vp = cam.WorldToViewportPoint(SourcePoint(view.position, cam.farClipPlane));
    if (vp.z <= 0.0f || vp.x < 0.0f || vp.x > 1.0f || vp.y < 0.0f || vp.y > 1.0f) return;
    const Rect& r = view.pixelRect;
    Vector2 at(r.x + vp.x * r.width, r.y + vp.y * r.height);
    Vector2 centre(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    const Texture* tex = texture ? texture.get() : ParticleSystem::DefaultMaterial()->mainTexture.get();
    // Opacity stops growing at brightness 1, while the size below keeps growing.
    float strength = std::min(brightness, 1.0f);
    struct Element {
        float along, scale, alpha;
    };
    // The glow at the source, then ghosts mirrored through the centre.
    static constexpr Element kElements[] = {{0.0f, 1.0f, 1.0f}, {0.6f, 0.25f, 0.35f}, {1.3f, 0.15f, 0.3f},
                                            {1.8f, 0.45f, 0.2f}};
    for (const Element& e : kElements) {
        // 0 is the source, 1 the centre, and beyond 1 the far side: with the source at x 200 and
        // the centre at 400, 1.8 lands at 560.
        Vector2 p = at + (centre - at) * e.along;
        // Half the edge length: size 0.25 at brightness 1 in a 1080 pixel high view gives 135, a
        // glow 270 pixels across.
        float half = size * brightness * e.scale * r.height * 0.5f;
        ScreenQuad q;
        q.min = p - Vector2(half);
        q.max = p + Vector2(half);
        q.color = Color(color.r, color.g, color.b, color.a * strength * e.alpha);
        q.texture = tex;
        out.AddScreenQuad(q);
    }
}

} // namespace engine
