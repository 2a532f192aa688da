/*
 * Each change of the value passes through one private setter, which clamps it, stores it, moves
 * the fill and handle and only then raises the event, so a listener already sees the new state.
 * The range setters send the current value through it again. Pointer presses and drags become a
 * fraction along the direction, then a value, and take the same path.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Slider::Clamp(float v) const {
    // A NaN would pass through std::clamp, and as it never equals itself, Set would report a
    // change on each call.
    if (std::isnan(v)) v = min_;
    // std::clamp needs ordered bounds, while minValue may be above maxValue.
    v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
    if (whole_) v = Mathf::Round(v);  // half to even, as the familiar engine rounds
    return v;
}

void Slider::SetMinValue(float v) {
    if (!std::isfinite(v)) return;
    min_ = v;
    Set(value_, true);
    UpdateVisuals();
}
void Slider::SetMaxValue(float v) {
    if (!std::isfinite(v)) return;
    max_ = v;
    Set(value_, true);
    UpdateVisuals();
}
void Slider::SetWholeNumbers(bool on) {
    whole_ = on;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    float c = Clamp(v);
    // The visuals are refreshed even for an equal value, because the range may have moved: 5 in
    // 0..10 sits at 0.5, in 0..20 at 0.25.
    if (c == value_) {
        UpdateVisuals();
        return;
    }
    value_ = c;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    // Avoids 0/0. A reversed range works: from 10 to 0, the value 4 gives (4 - 10) / (0 - 10) =
    // 0.6.
    if (min_ == max_) return 0;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float v) { SetValue(min_ + (max_ - min_) * std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f)); }

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    int axis = vertical ? 1 : 0;
    if (RectTransform* f = fillRect.get()) {
        Vector2 amin(0.0f), amax(1.0f);
        auto* img = f->gameObject()->GetComponent<Image>();
        if (img && img->type == ImageType::Filled) {
            img->SetFillAmount(n);
        } else if (reverse) {
            amin[axis] = 1.0f - n;
        } else {
            amax[axis] = n;
        }
        if (f->anchorMin() != amin || f->anchorMax() != amax) f->SetAnchors(amin, amax);
    }
    if (RectTransform* h = handleRect.get()) {
        Vector2 amin(0.0f), amax(1.0f);
        // Both anchors meet at one point on the axis; at n = 0.25, RightToLeft puts it at 0.75.
        amin[axis] = amax[axis] = reverse ? 1.0f - n : n;
        if (h->anchorMin() != amin || h->anchorMax() != amax) h->SetAnchors(amin, amax);
    }
}

void Slider::SetFromPointer(Vector2 screen) {
    // The area the value spans: the handle's or the fill's parent, or the slider itself.
    RectTransform* area = handleRect && handleRect->parentRect() ? handleRect->parentRect()
                          : fillRect && fillRect->parentRect()   ? fillRect->parentRect()
                                                                 : rectTransform();
    Vector2 local;
    if (!area || !ScreenPointToLocalPoint(area, screen, local)) return;
    Rect r = area->rect();
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    float len = vertical ? r.height : r.width;
    if (len <= 0) return;
    // With r.x = -100, a width of 200 and local.x = -50, t is 0.25. Dragging beyond an end holds
    // that end's value.
    float t = vertical ? (local.y - r.y) / len : (local.x - r.x) / len;
    t = std::clamp(t, 0.0f, 1.0f);
    SetNormalizedValue(reverse ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& p) {
    Selectable::OnPointerDown(p);
    if (IsInteractable()) SetFromPointer(p.position);
}

void Slider::OnBeginDrag(PointerEventData&) {}

void Slider::OnDrag(PointerEventData& p) {
    if (IsInteractable()) SetFromPointer(p.position);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

} // namespace engine
