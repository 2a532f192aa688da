#pragma once
// Base of everything a camera draws (meshes, sprites, lines, particles). A renderer
// takes part while its component is active and enabled; each frame every camera culls
// the renderers on the layers it sees and asks the visible ones for their draws.
// Main thread only.
#include "engine/core/Component.h"
#include "engine/render/Bounds.h"

namespace engine {

class DrawCollector;

class Renderer : public Component {
public:
    Renderer() = default;
    Renderer(const Renderer& o);
    ~Renderer() override;

    // World-space box around what this renderer draws (before the curved-world bend).
    virtual Bounds bounds() const = 0;
    // Adds this renderer's draws for the camera the collector is working for.
    virtual void CollectDraws(DrawCollector& out) const = 0;

    int layer() const;
    // Transparent draws order by this first, then back to front.
    int sortingOrder = 0;
    // Drawn by some camera in the last frame that drew with GL (or was culled headless).
    bool isVisible() const;

protected:
    void OnParticipationChanged(bool participating) override;

private:
    friend class RenderSystem;
    friend class DrawCollector;
    int registryIndex_ = -1;
    mutable int visibleFrame_ = -1;
};

} // namespace engine
