/*
 * Keeps a renderer's place in the RenderSystem in step with its participation and answers layer
 * and visibility queries.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"

namespace engine {

// The registry index is not copied, since AddTo would then take the copy for already listed.
Renderer::Renderer(const Renderer& o) : Component(o), sortingOrder(o.sortingOrder) {}

Renderer::~Renderer() {
    if (registryIndex_ >= 0) RenderSystem::Get().Unregister(this);
}

int Renderer::layer() const { return gameObject() ? gameObject()->layer() : 0; }

// The previous frame counts too, because this frame's culling may not have run yet.
bool Renderer::isVisible() const { return visibleFrame_ >= 0 && visibleFrame_ >= Time::frameCount() - 1; }

void Renderer::OnParticipationChanged(bool participating) { RenderSystem::Get().Track(this, participating); }

} // namespace engine
