/*
 * Copies a light's settings and keeps RenderSystem informed as the light starts or stops
 * participating, or is destroyed.
 */
#include "engine/render/Light.h"

#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace engine {

// registryIndex_ is left at -1, since the registration belongs to the source object.
Light::Light(const Light& o)
    : Component(o),
      type(o.type),
      color(o.color),
      intensity(o.intensity),
      range(o.range),
      spotAngle(o.spotAngle),
      shadows(o.shadows) {}

Light::~Light() {
    if (registryIndex_ >= 0) RenderSystem::Get().Unregister(this);
}

void Light::OnParticipationChanged(bool participating) { RenderSystem::Get().Track(this, participating); }

Vector3 Light::direction() const { return transform()->forward(); }

} // namespace engine
