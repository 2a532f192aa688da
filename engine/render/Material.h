#pragma once
// How a surface is drawn: which built-in shader, colour, texture, emission, blending,
// and whether the curved-world bend and the fog apply. Shared between renderers through
// std::shared_ptr (a renderer can also hold its own copy, see MeshRenderer). Draws are
// batched by material identity, so share one material where the look is the same.
// Main thread only.
#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>

namespace engine {

enum class ShaderKind {
    Lit,       // ambient + lights, simple highlight
    Unlit,     // colour x texture x vertex colour
    Sky,       // gradient sky (RenderSettings::skybox)
    Particle,  // camera-facing quads, lines and sprites
};

enum class RenderMode {
    Opaque,
    Transparent,  // alpha blended, drawn back to front after opaque things
    Additive,     // added to what is behind (glows, flares)
};

class Material {
public:
    Material() = default;
    explicit Material(std::string name, Color color = Color::white, ShaderKind shader = ShaderKind::Lit);
    static std::shared_ptr<Material> Create(std::string name, Color color = Color::white,
                                            ShaderKind shader = ShaderKind::Lit);
    // A sky that blends ground -> horizon -> top with the view direction.
    static std::shared_ptr<Material> CreateSky(std::string name, Color top, Color horizon, Color ground);

    std::string name;
    ShaderKind shader = ShaderKind::Lit;
    Color color = Color::white;
    TexturePtr mainTexture;  // none: white
    Vector2 textureScale{1.0f, 1.0f};
    Vector2 textureOffset{0.0f, 0.0f};
    Color emissionColor = Color::black;  // added after lighting (lamps, neon)
    float glossiness = 0.25f;            // 0..1 strength of the highlight (Lit)
    float fresnel = 0.0f;                // 0..1 sky-lit sheen at grazing angles and a broad clear-coat highlight (Lit)
    RenderMode renderMode = RenderMode::Opaque;
    bool curved = true;      // bend by the curved-world globals in the vertex stage
    bool receiveFog = true;
    bool doubleSided = false;
    bool castShadows = false;  // into the sun's shadow map (ShadowPass), when the quality has one
    int renderQueue = -1;    // -1: 2000 for opaque, 3000 otherwise; higher draws later

    // Sky (ShaderKind::Sky).
    Color skyTop{0.25f, 0.45f, 0.85f, 1.0f};
    Color skyHorizon{0.75f, 0.85f, 0.95f, 1.0f};
    Color skyGround{0.35f, 0.33f, 0.30f, 1.0f};
    float skyExponent = 0.6f;  // how fast the top colour takes over above the horizon
    bool skySun = true;        // a disc toward the sun light

    int effectiveQueue() const { return renderQueue >= 0 ? renderQueue : (renderMode == RenderMode::Opaque ? 2000 : 3000); }
    bool transparent() const { return renderMode != RenderMode::Opaque; }
};

using MaterialPtr = std::shared_ptr<Material>;

} // namespace engine
