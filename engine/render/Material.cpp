/*
 * Constructs materials and adjusts the defaults that depend on the shader kind; the fields are
 * public, so these are starting values a caller may still change.
 */
#include "engine/render/Material.h"

namespace engine {

Material::Material(std::string n, Color c, ShaderKind s) : name(std::move(n)), shader(s), color(c) {
    // Particles, lines and sprites follow objects the game bends on the CPU itself.
    if (s == ShaderKind::Particle) {
        curved = false;
        renderMode = RenderMode::Transparent;
    }
    // renderMode stays Opaque, so effectiveQueue() gives 2000 unless renderQueue is set.
    if (s == ShaderKind::Sky) {
        curved = false;
        receiveFog = false;
    }
}

std::shared_ptr<Material> Material::Create(std::string n, Color c, ShaderKind s) {
    return std::make_shared<Material>(std::move(n), c, s);
}

std::shared_ptr<Material> Material::CreateSky(std::string n, Color top, Color horizon, Color ground) {
    auto m = std::make_shared<Material>(std::move(n), Color::white, ShaderKind::Sky);
    m->skyTop = top;
    m->skyHorizon = horizon;
    m->skyGround = ground;
    return m;
}

} // namespace engine
