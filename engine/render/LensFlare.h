#pragma once
// A flare drawn over the image where its object (or, on a directional light, the sun
// it stands for) appears on screen: a glow and a few ghosts toward the screen centre,
// added to the picture. `brightness` scales size and strength; 0 hides it. The flare is
// not hidden by geometry in front of it. Main thread only.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class DrawCollector;

class LensFlare : public Component {
public:
    LensFlare() = default;
    LensFlare(const LensFlare& o);
    ~LensFlare() override;

    float brightness = 1.0f;
    Color color = Color::white;
    float size = 0.25f;  // glow diameter as a fraction of the view height at brightness 1
    TexturePtr texture;  // none: a soft dot

    int layer() const;
    // Adds its quads when the flare's point is in front of the camera and on screen.
    void CollectQuads(DrawCollector& out) const;
    // Where the flare sits in the world for a camera at `cameraPosition`.
    Vector3 SourcePoint(const Vector3& cameraPosition, float farClip) const;

protected:
    void OnParticipationChanged(bool participating) override;

private:
    friend class RenderSystem;
    int registryIndex_ = -1;
};

} // namespace engine
