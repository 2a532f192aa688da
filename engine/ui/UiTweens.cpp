/*
 * Builds tweens that animate UI elements through a getter and setter pair of lambdas. Each
 * function answers a null element with an empty Tween, and otherwise ties the tween to the
 * element, because the lambdas hold its bare pointer. Layout, group, slider, fill and label
 * changes go through the element's setters, while graphic colours are written straight to the
 * field.
 */
#include "engine/ui/UiTweens.h"

#include "engine/core/NumberFormat.h"

#include <cmath>

namespace engine {

Tween DOAnchorPos(RectTransform* rt, Vector2 to, float d) {
    if (!rt) return {};
    return Tween::To([rt] { return rt->anchoredPosition(); }, [rt](Vector2 v) { rt->SetAnchoredPosition(v); }, to, d)
        .SetTarget(rt);
}

namespace {
// Axis indexes the vector, 0 for x and 1 for y.
template <int Axis>
Tween AnchorAxis(RectTransform* rt, float to, float d) {
    if (!rt) return {};
    return Tween::To([rt] { return rt->anchoredPosition()[Axis]; },
                     [rt](float v) {
                         // The position is read afresh on each step and only one component
                         // replaced, so an X and a Y tween can run on the same element together
                         // without undoing each other.
                         Vector2 p = rt->anchoredPosition();
                         p[Axis] = v;
                         rt->SetAnchoredPosition(p);
                     },
                     to, d)
        .SetTarget(rt);
}
} // namespace

Tween DOAnchorPosX(RectTransform* rt, float to, float d) { return AnchorAxis<0>(rt, to, d); }
Tween DOAnchorPosY(RectTransform* rt, float to, float d) { return AnchorAxis<1>(rt, to, d); }

Tween DOSizeDelta(RectTransform* rt, Vector2 to, float d) {
    if (!rt) return {};
    return Tween::To([rt] { return rt->sizeDelta(); }, [rt](Vector2 v) { rt->SetSizeDelta(v); }, to, d).SetTarget(rt);
}

Tween DOPunchAnchorPos(RectTransform* rt, Vector2 punch, float d, int vibrato, float elasticity) {
    if (!rt) return {};
    // The punch helper works on Vector3, so the position is widened with z 0 and z is dropped
    // again on writing.
    return PunchVector(
        rt, [rt] { return Vector3(rt->anchoredPosition(), 0); }, [rt](Vector3 v) { rt->SetAnchoredPosition(Vector2(v)); },
        Vector3(punch, 0), d, vibrato, elasticity);
}

Tween DOShakeAnchorPos(RectTransform* rt, float d, Vector2 strength, ShakeSettings s) {
    if (!rt) return {};
    return ShakeVector(
        rt, [rt] { return Vector3(rt->anchoredPosition(), 0); }, [rt](Vector3 v) { rt->SetAnchoredPosition(Vector2(v)); },
        d, Vector3(strength, 0), s);
}

Tween DOFade(CanvasGroup* g, float to, float d) {
    if (!g) return {};
    return Tween::To([g] { return g->alpha(); }, [g](float a) { g->SetAlpha(a); }, to, d).SetTarget(g);
}

Tween DOFade(Graphic* g, float to, float d) {
    if (!g) return {};
    // Only alpha is written, so the red, green and blue set by other code meanwhile survive.
    return Tween::To([g] { return g->color.a; }, [g](float a) { g->color.a = a; }, to, d).SetTarget(g);
}

Tween DOColor(Graphic* g, Color to, float d) {
    if (!g) return {};
    // Writes all four channels, alpha included, so a DOFade running on the same graphic competes
    // with it for alpha.
    return Tween::To([g] { return g->color; }, [g](Color c) { g->color = c; }, to, d).SetTarget(g);
}

Tween DOFillAmount(Image* img, float to, float d) {
    if (!img) return {};
    return Tween::To([img] { return img->fillAmount(); }, [img](float v) { img->SetFillAmount(v); }, to, d).SetTarget(img);
}

Tween DOValue(Slider* s, float to, float d) {
    if (!s) return {};
    return Tween::To([s] { return s->value(); }, [s](float v) { s->SetValue(v); }, to, d).SetTarget(s);
}

Tween DOCounter(Text* t, int from, int to, float d, std::string format) {
    if (!t) return {};
    // The format is captured by value because the setter runs long after this call has returned.
    auto show = [t, format](int n) { t->SetText(format.empty() ? std::to_string(n) : Format(format, n)); };
    // The start is the given `from`, not whatever the label shows. Steps are rounded to the
    // nearest whole number, so 3.4 shows 3 and 3.5 shows 4.
    return Tween::To([from] { return static_cast<float>(from); },
                     [show](float v) { show(static_cast<int>(std::lround(v))); }, static_cast<float>(to), d)
        .SetTarget(t);
}

} // namespace engine
