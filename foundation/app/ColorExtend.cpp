/*
 * Reads and writes colours on renderers, graphics and materials, and turns colours into hex text.
 * Null objects are tolerated: GetColor and the object forms of SetAlpha then return white, while
 * SetColor returns the colour passed in. Mesh renderers have two paths, as SetColor goes through
 * the shared material and SetAlpha and DOColor through the renderer's own.
 */
#include "foundation/app/ColorExtend.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"

#include <cmath>
#include <cstdio>

using engine::Color;

Color ColorExtend::GetColor(const engine::SpriteRenderer* r) { return r ? r->color : Color::white; }
Color ColorExtend::GetColor(const engine::Graphic* g) { return g ? g->color : Color::white; }
Color ColorExtend::GetColor(const engine::Material* m) { return m ? m->color : Color::white; }

Color ColorExtend::SetColor(engine::SpriteRenderer* r, Color c) {
    if (r) r->color = c;
    return c;
}
Color ColorExtend::SetColor(engine::Graphic* g, Color c) {
    if (g) g->color = c;
    return c;
}
Color ColorExtend::SetColor(engine::Material* m, Color c) {
    if (m) m->color = c;
    return c;
}
Color ColorExtend::SetColor(engine::MeshRenderer* r, Color c) {
    if (r)
        if (auto m = r->sharedMaterial()) m->color = c;
    return c;
}

namespace {
Color WithAlpha(Color c, float a) {
    c.a = a;
    return c;
}
} // namespace

Color ColorExtend::SetAlpha(engine::SpriteRenderer* r, float alpha) {
    return r ? SetColor(r, WithAlpha(r->color, alpha)) : Color::white;
}
Color ColorExtend::SetAlpha(engine::Graphic* g, float alpha) {
    return g ? SetColor(g, WithAlpha(g->color, alpha)) : Color::white;
}
Color ColorExtend::SetAlpha(engine::Material* m, float alpha) {
    return m ? SetColor(m, WithAlpha(m->color, alpha)) : Color::white;
}
Color ColorExtend::SetAlpha(engine::MeshRenderer* r, float alpha) {
    engine::Material* own = r ? r->material() : nullptr;
    // Passing the material selects the Material overload; passing the renderer would write the
    // shared one.
    return own ? SetColor(own, WithAlpha(own->color, alpha)) : Color::white;
}
// The argument's type picks the scale: SetAlpha(c, 1) gives 1/255, almost transparent, while
// SetAlpha(c, 1.0f) gives opaque. Values above the range are not clamped.
Color ColorExtend::SetAlpha(Color c, int alpha) { return WithAlpha(c, alpha < 0 ? 1.0f : alpha / 255.0f); }
Color ColorExtend::SetAlpha(Color c, float alpha) { return WithAlpha(c, alpha < 0 ? 1.0f : alpha); }

Color ColorExtend::DOColor(engine::MeshRenderer* r, const engine::Gradient& gradient, float duration, float from,
                           float to) {
    Color start = gradient.Evaluate(from);
    engine::Material* own = r ? r->material() : nullptr;
    if (!own) return start;
    // Written at once, so the starting colour shows before the tween's first step.
    own->color = start;
    // The gradient position has no home on the renderer, so getter and setter share this heap
    // value, which lives as long as the lambdas do.
    auto value = std::make_shared<float>(from);
    engine::Ref<engine::MeshRenderer> target(r);
    engine::Tween::To([value] { return *value; },
                      [value, target, gradient](float v) {
                          *value = v;
                          // Renderer and material are looked up again on each step, and the write
                          // is skipped if either is gone.
                          if (engine::MeshRenderer* mr = target.get())
                              if (engine::Material* m = mr->material()) m->color = gradient.Evaluate(v);
                      },
                      to, duration)
        .SetTarget(r);
    return start;
}

std::string ColorExtend::ConverterColor(Color c, int alpha) {
    auto byte = [](float v) -> int {
        // Infinity and NaN are caught before the clamp, which would otherwise turn them into
        // ordinary values; -1 can't clash with a real byte.
        if (!std::isfinite(v)) return -1;
        return static_cast<int>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f));
    };
    // Alpha comes from the parameter and c.a is ignored. Channels 1, 0.5, 0 with alpha 255 give
    // FF8000FF, as 127.5 rounds up to 128.
    int r = byte(c.r), g = byte(c.g), b = byte(c.b), a = byte(alpha / 255.0f);
    if (r < 0 || g < 0 || b < 0 || a < 0) {
        engine::Log::Error("RGBConverter: colour is not finite\n");
        return "#BE0A00";
    }
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", r, g, b, a);
    return buf;
}

std::string ColorExtend::ConvertStringColor(const std::string& str, Color c) {
    // Passes 255, so the text is opaque whatever c.a holds.
    return "<color=#" + ConverterColor(c, 255) + ">" + str + "</color>";
}
