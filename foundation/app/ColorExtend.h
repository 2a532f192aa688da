#pragma once
// Colour helpers on renderers, UI graphics, materials and plain colours. Every setter
// returns the colour it wrote.
#include "engine/core/Color.h"
#include "engine/core/Gradient.h"

#include <string>

namespace engine {
class Graphic;
class Material;
class MeshRenderer;
class SpriteRenderer;
} // namespace engine

class ColorExtend {
public:
    static engine::Color GetColor(const engine::SpriteRenderer* r);
    static engine::Color GetColor(const engine::Graphic* g);
    static engine::Color GetColor(const engine::Material* m);
    static engine::Color SetColor(engine::SpriteRenderer* r, engine::Color c);
    static engine::Color SetColor(engine::Graphic* g, engine::Color c);
    static engine::Color SetColor(engine::Material* m, engine::Color c);
    // Writes the colour of the renderer's shared material.
    static engine::Color SetColor(engine::MeshRenderer* r, engine::Color c);

    static engine::Color SetAlpha(engine::SpriteRenderer* r, float alpha);
    static engine::Color SetAlpha(engine::Graphic* g, float alpha);
    static engine::Color SetAlpha(engine::Material* m, float alpha);
    // Makes the renderer's material its own copy first.
    static engine::Color SetAlpha(engine::MeshRenderer* r, float alpha);
    // alpha / 255; a negative alpha gives 1.
    static engine::Color SetAlpha(engine::Color c, int alpha);
    // A negative alpha gives 1.
    static engine::Color SetAlpha(engine::Color c, float alpha);

    // Own material copy, colour at `from`, then a tween from `from` to `to` writing the
    // gradient's colour each step. Returns the colour at `from`.
    static engine::Color DOColor(engine::MeshRenderer* r, const engine::Gradient& gradient, float duration, float from,
                                 float to);

    // Eight hex digits RGBA without "#", alpha as alpha / 255; "#BE0A00" when it fails.
    static std::string ConverterColor(engine::Color c, int alpha);
    static std::string ConvertStringColor(const std::string& str, engine::Color c);
};
