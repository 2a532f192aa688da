/*
 * Gives graphics their default look, a solid block sampled from the atlas's white texels, and runs
 * the tint fades, which change only tint_ and leave color alone.
 */
#include "engine/ui/Graphic.h"

#include "engine/tween/TweenManager.h"
#include "engine/ui/Font.h"

namespace engine {

// Plain colour comes from the glyph atlas's white block, so it batches with text.
TexturePtr Graphic::mainTexture() const { return Font::atlas(); }

void Graphic::PopulateMesh(UiMesh& mesh, float) {
    Rect r = rectTransform() ? rectTransform()->rect() : Rect{};
    // Both corners get the same coordinate, so the whole rect samples one white point.
    Vector2 w = Font::whiteUv();
    mesh.AddRect({r.x, r.y}, {RectXMax(r), RectYMax(r)}, w, w, PackColor(color));
}

bool Graphic::RaycastLocal(Vector2 local) const {
    RectTransform* rt = rectTransform();
    return rt && RectContains(rt->rect(), local);
}

void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha) {
    // Stops the previous fade first; otherwise two tweens would write tint_ in turn.
    fade_.Kill();
    Color end = target;
    if (!useAlpha) end.a = tint_.a;
    // Written as a negation so that NaN also takes the immediate path.
    if (!(duration > 0)) {
        tint_ = end;
        return;
    }
    fade_ = Tween::To([this] { return tint_; }, [this](Color c) { tint_ = c; }, end, duration)
                .SetEase(Ease::Linear)
                .SetUpdate(ignoreTimeScale)
                .SetTarget(this);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    Color c = tint_;
    c.a = alpha;
    CrossFadeColor(c, duration, ignoreTimeScale, true);
}

bool LayoutElement::GetLayoutSizes(int axis, LayoutSizes& out) const {
    float mn = axis == 0 ? minWidth : minHeight;
    float pr = axis == 0 ? preferredWidth : preferredHeight;
    float fl = axis == 0 ? flexibleWidth : flexibleHeight;
    out = {mn, pr, fl};
    // Negative means unset: min -1, preferred 80, flexible -1 still returns true.
    return mn >= 0 || pr >= 0 || fl >= 0;
}

} // namespace engine
