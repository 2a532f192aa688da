#pragma once
// A light source: directional (sun, moon), point (lamps) or spot (head lights). The
// world shader takes up to 4 directional lights and, of the 8 point and spot lights
// nearest the camera each frame, those that reach the draw (LocalLights); ambient light
// comes from RenderSettings. Shadows are
// recorded but not drawn (the look relies on fake shadow meshes). Main thread only.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

class Light : public Component {
public:
    Light() = default;
    Light(const Light& o);
    ~Light() override;

    LightType type = LightType::Directional;
    Color color = Color::white;
    float intensity = 1.0f;
    float range = 10.0f;      // m, point and spot
    float spotAngle = 30.0f;  // full cone angle in degrees, spot
    LightShadows shadows = LightShadows::None;  // not drawn yet

    Vector3 direction() const;  // where the light shines (the transform's forward)

protected:
    void OnParticipationChanged(bool participating) override;

private:
    friend class RenderSystem;
    int registryIndex_ = -1;
};

} // namespace engine
