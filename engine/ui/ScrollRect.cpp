/*
 * Scrolls the content by changing its anchored position, with all limits measured in the
 * viewport's own space. Drag, wheel and ScrollIntoView compute a target, ask Offset for the
 * correction that brings it back within the edges, and write through SetContentPosition, which
 * holds locked axes still. LateUpdate then runs the spring and the glide, measures the drag
 * velocity from the change since the last frame, and reports a changed normalized position.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Maps an overshoot to a smaller one that grows ever more slowly and stays below viewSize. With a
// view of 200, an overshoot of 100 gives (1 - 1 / 1.275) * 200, about 43. The sign of the input is
// kept.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * Mathf::Sign(overStretching);
}
} // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.get()) return v;
    return RectTransform::Of(transform());
}

ScrollRect::Box ScrollRect::ViewBounds() const {
    RectTransform* v = View();
    Rect r = v ? v->rect() : Rect{};
    return {{r.x, r.y}, {RectXMax(r), RectYMax(r)}};
}

ScrollRect::Box ScrollRect::ContentBounds() const {
    RectTransform* c = content.get();
    RectTransform* v = View();
    if (!c || !v) return {};
    // Inverted start values, so the first corner replaces both.
    Box b{Vector2(1e30f), Vector2(-1e30f)};
    for (const Vector3& w : c->GetWorldCorners()) {
        Vector2 p(v->InverseTransformPoint(w));
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    // Content smaller than the view is treated as view-sized around its pivot.
    Box view = ViewBounds();
    Vector2 size = b.size(), centre = (b.min + b.max) * 0.5f, excess = view.size() - size;
    for (int i = 0; i < 2; ++i)
        if (excess[i] > 0) {
            // The padding goes to the side away from the pivot. Content 100 high in a view of 200
            // with pivot y = 1 has an excess of 100, so the centre drops by 50 and the top edge
            // stays where it was.
            centre[i] -= excess[i] * (c->pivot()[i] - 0.5f);
            size[i] = view.size()[i];
        }
    return {centre - size * 0.5f, centre + size * 0.5f};
}

// Returns the correction to add after moving by delta, not the overshoot itself. For a view of
// 0..100 and content of 0..300, delta +20 leaves a gap at the min edge and gives -20; delta -250
// puts the max edge at 50 and gives +50. As ContentBounds is at least view-sized, both edges
// cannot have a gap at once.
Vector2 ScrollRect::Offset(Vector2 delta) const {
    Vector2 off(0.0f);
    if (movementType == MovementType::Unrestricted) return off;
    Box view = ViewBounds(), cb = ContentBounds();
    Vector2 mn = cb.min + delta, mx = cb.max + delta;
    bool axes[2] = {horizontal, vertical};
    for (int i = 0; i < 2; ++i) {
        if (!axes[i]) continue;
        float minOff = view.min[i] - mn[i], maxOff = view.max[i] - mx[i];
        if (minOff < -0.001f) off[i] = minOff;
        else if (maxOff > 0.001f) off[i] = maxOff;
    }
    return off;
}

void ScrollRect::SetContentPosition(Vector2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    Vector2 cur = c->anchoredPosition();
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    if (p != cur) c->SetAnchoredPosition(p);
}

Vector2 ScrollRect::normalizedPosition() {
    Box view = ViewBounds(), cb = ContentBounds();
    Vector2 n(0.0f);
    for (int i = 0; i < 2; ++i) {
        float range = cb.size()[i] - view.size()[i];
        // View 0..100 over content -50..250 gives 50 / 200 = 0.25. The result is not clamped, so
        // an elastic overshoot reads below 0 or above 1. Without a scroll range it is 0 or 1,
        // which avoids dividing by zero.
        n[i] = range <= 1e-4f ? (view.min[i] > cb.min[i] ? 1.0f : 0.0f) : (view.min[i] - cb.min[i]) / range;
    }
    return n;
}

// The inverse of normalizedPosition for one axis. It writes the position directly, so it also
// moves an axis that dragging may not, and v outside 0..1 is not limited here. A change of 0.01 or
// less is ignored and leaves the velocity alone.
void ScrollRect::SetAxisNormalized(int axis, float v) {
    RectTransform* c = content.get();
    if (!c || std::isnan(v)) return;
    Box view = ViewBounds(), cb = ContentBounds();
    float range = cb.size()[axis] - view.size()[axis];
    float want = view.min[axis] - v * range;  // where the content's min edge must be
    Vector2 p = c->anchoredPosition();
    p[axis] += want - cb.min[axis];
    if (std::fabs(p[axis] - c->anchoredPosition()[axis]) > 0.01f) {
        c->SetAnchoredPosition(p);
        velocity_[axis] = 0;
    }
}

void ScrollRect::SetNormalizedPosition(Vector2 v) {
    SetAxisNormalized(0, v.x);
    SetAxisNormalized(1, v.y);
}
void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetAxisNormalized(0, v); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetAxisNormalized(1, v); }

void ScrollRect::ScrollIntoView(RectTransform* child, float margin) {
    RectTransform* c = content.get();
    RectTransform* v = View();
    if (!c || !v || !child) return;
    Box view = ViewBounds();
    Vector2 mn(1e30f), mx(-1e30f);
    for (const Vector3& w : child->GetWorldCorners()) {
        Vector2 p(v->InverseTransformPoint(w));
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    Vector2 delta(0.0f);
    for (int i = 0; i < 2; ++i) {
        // The min edge is tested first, so it wins for a child that sticks out on both sides. With
        // a view of 0..100, a child at 120..150 and margin 10, the max edge counts as 160 and
        // delta is -60.
        if (mn[i] - margin < view.min[i]) delta[i] = view.min[i] - (mn[i] - margin);
        else if (mx[i] + margin > view.max[i]) delta[i] = view.max[i] - (mx[i] + margin);
    }
    Vector2 target = c->anchoredPosition() + delta;
    if (movementType != MovementType::Unrestricted) target += Offset(target - c->anchoredPosition());
    velocity_ = Vector2(0.0f);
    SetContentPosition(target);
}

void ScrollRect::OnBeginDrag(PointerEventData& p) {
    RectTransform* v = View();
    if (!content || !v || !isActiveAndEnabled()) return;
    if (!ScreenPointToLocalPoint(v, p.position, pointerStart_)) return;
    contentStart_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& p) {
    RectTransform* v = View();
    if (!dragging_ || !content || !v) return;
    Vector2 local;
    if (!ScreenPointToLocalPoint(v, p.position, local)) return;
    // Measured from the start of the drag, not the last event, so the rubber-band resistance does
    // not build up from one event to the next.
    Vector2 pos = contentStart_ + (local - pointerStart_);
    Vector2 off = Offset(pos - content->anchoredPosition());
    pos += off;
    if (movementType == MovementType::Elastic) {
        Box view = ViewBounds();
        for (int i = 0; i < 2; ++i)
            if (off[i] != 0) pos[i] -= RubberDelta(off[i], view.size()[i]);
    }
    SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData&, Vector2 delta) {
    if (!content) return;
    Vector2 d = delta;
    d.y = -d.y;  // wheel up scrolls the content down into view
    if (vertical && !horizontal) {
        // With one axis allowed, the stronger wheel component drives it, so a sideways wheel also
        // scrolls a vertical list.
        if (std::fabs(d.x) > std::fabs(d.y)) d.y = d.x;
        d.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(d.y) > std::fabs(d.x)) d.x = d.y;
        d.y = 0;
    }
    Vector2 pos = content->anchoredPosition() + d * scrollSensitivity * 20.0f;
    // Elastic content may pass the edge here; LateUpdate pulls it back.
    if (movementType == MovementType::Clamped) pos += Offset(pos - content->anchoredPosition());
    SetContentPosition(pos);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    float dt = Time::unscaledDeltaTime();
    Vector2 off = Offset(Vector2(0.0f));
    if (!dragging_ && (off != Vector2(0.0f) || velocity_ != Vector2(0.0f)) && dt > 0) {
        Vector2 pos = c->anchoredPosition();
        for (int i = 0; i < 2; ++i) {
            if (movementType == MovementType::Elastic && off[i] != 0) {
                float speed = velocity_[i];
                // Keeps the smoothing time above zero when elasticity is 0.
                float smooth = std::max(elasticity, 1e-4f);
                pos[i] = Mathf::SmoothDamp(pos[i], pos[i] + off[i], speed, smooth, Mathf::Infinity, dt);
                if (std::fabs(speed) < 1) speed = 0;
                velocity_[i] = speed;
            } else if (inertia) {
                // The power makes the slowdown independent of frame rate: at 0.135, a speed of
                // 1000 falls to 135 after one second however many frames it took.
                velocity_[i] *= std::pow(decelerationRate, dt);
                if (std::fabs(velocity_[i]) < 1) velocity_[i] = 0;
                pos[i] += velocity_[i] * dt;
            } else {
                velocity_[i] = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            off = Offset(pos - c->anchoredPosition());
            pos += off;
        }
        SetContentPosition(pos);
    }
    if (dragging_ && inertia && dt > 0) {
        Vector2 v = (c->anchoredPosition() - prevPosition_) / dt;
        // Blends towards the newest speed to even out jitter: a frame of 0.02 s takes 20% of it,
        // one of 0.1 s or more takes it whole.
        velocity_ = velocity_ + (v - velocity_) * std::min(1.0f, dt * 10);
    }
    // Must follow the velocity step above, which needs the previous frame's position.
    prevPosition_ = c->anchoredPosition();
    Vector2 n = normalizedPosition();
    if (n != lastNotified_) {
        // The initial (-1, -1) marks that nothing has been recorded yet, so the first position is
        // stored without calling listeners.
        bool first = lastNotified_ == Vector2(-1.0f);
        lastNotified_ = n;
        if (!first) onValueChanged.Invoke(n);
    }
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = Vector2(0.0f);
}

} // namespace engine
