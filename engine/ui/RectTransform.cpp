/*
 * Keeps a rect's anchored values and its Transform local position in agreement, whichever of the
 * two was changed. Setters first call Sync, which takes in moves or a new parent made from
 * outside, then store the new value and write the position back with Place. A changed size travels
 * down through ChildrenChanged and ParentRectChanged. size_, lastLocal_ and lastParent_ remember
 * the last agreed state, and placing_ marks the class's own writes so that they are not read back
 * as outside moves.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

Rect RectIntersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(RectXMax(a), RectXMax(b)), y1 = std::min(RectYMax(a), RectYMax(b));
    // Rects that do not meet give a zero size instead of a negative one: spans 0 to 10 and 20 to
    // 30 yield x 20, width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

RectTransform::RectTransform(const RectTransform& o)
    : Transform(o),
      anchorMin_(o.anchorMin_),
      anchorMax_(o.anchorMax_),
      pivot_(o.pivot_),
      sizeDelta_(o.sizeDelta_),
      anchored_(o.anchored_),
      size_(o.size_),
      lastLocal_(o.lastLocal_),
      lastParent_(nullptr),  // the copy is placed afresh under its new parent
      synced_(o.synced_) {}

RectTransform* RectTransform::Of(const Transform* t) {
    return t ? detail::As<RectTransform>(const_cast<Transform*>(t)) : nullptr;
}

RectTransform* RectTransform::parentRect() const { return Of(parent()); }

// The point in the parent's local space that anchoredPosition counts from: the spot inside the
// anchor box chosen by this rect's own pivot. In a 200 by 100 parent with a centred pivot, both
// anchors at (1, 1) give (100, 50). Under a parent that is not a RectTransform it is the origin.
Vector2 RectTransform::AnchorReference() const {
    Vector2 psize(0.0f), ppivot(0.5f);
    if (RectTransform* p = parentRect()) {
        psize = p->size_;
        ppivot = p->pivot_;
    }
    Vector2 lo = -psize * ppivot;
    Vector2 amin = lo + psize * anchorMin_, amax = lo + psize * anchorMax_;
    return amin + (amax - amin) * pivot_;
}

Vector2 RectTransform::ComputeSize() const {
    RectTransform* p = parentRect();
    Vector2 psize = p ? p->size_ : Vector2(0.0f);
    // sizeDelta is added to the span of the anchors: anchors 0 to 1 in a parent 200 wide with a
    // delta of -20 give 180, while equal anchors leave just the delta.
    return (anchorMax_ - anchorMin_) * psize + sizeDelta_;
}

void RectTransform::Sync() {
    if (placing_) return;
    // The parent goes first, since the formulas read its size_ directly. Doing so may also move
    // this rect, so the local position is read only afterwards.
    if (RectTransform* p = parentRect()) p->Sync();
    const Transform* p = parent();
    Vector3 lp = localPosition();
    if (!synced_) {
        // A fresh element sits at anchoredPosition 0 unless code has already moved it.
        synced_ = true;
        lastParent_ = p;
        size_ = ComputeSize();
        if (lp == Vector3(0.0f)) Place();
        else {
            anchored_ = Vector2(lp) - AnchorReference();
            lastLocal_ = lp;
        }
        // synced_ and size_ are set by now, as the children call Sync on this rect again and must
        // find it finished.
        ChildrenChanged();
        return;
    }
    if (p != lastParent_) {
        lastParent_ = p;
        Vector2 old = size_;
        size_ = ComputeSize();
        if (lp == lastLocal_) {
            Place();  // re-parented keeping its local values: the anchored ones hold
        } else {
            anchored_ = Vector2(lp) - AnchorReference();  // kept its world place
            lastLocal_ = lp;
        }
        if (old != size_) ChildrenChanged();
    } else if (lp != lastLocal_) {
        lastLocal_ = lp;
        anchored_ = Vector2(lp) - AnchorReference();
    }
}

void RectTransform::Place() {
    Vector3 lp = localPosition();
    // z is not governed by the anchors and is kept as it is.
    Vector3 want(AnchorReference() + anchored_, lp.z);
    lastLocal_ = want;
    lastParent_ = parent();
    if (want != lp) {
        placing_ = true;
        SetLocalPosition(want);
        placing_ = false;
    }
}

void RectTransform::ChildrenChanged() {
    for (Transform* c : children())
        if (RectTransform* r = Of(c)) r->ParentRectChanged();
}

void RectTransform::ParentRectChanged() {
    if (!synced_) {
        Sync();
        return;
    }
    // A move made from outside has to be taken into anchored_ first, or Place below would
    // overwrite it.
    if (parent() != lastParent_ || localPosition() != lastLocal_) Sync();
    Vector2 old = size_;
    size_ = ComputeSize();
    Place();
    if (old != size_) ChildrenChanged();
}

// Used after the anchors or sizeDelta changed; the anchored position holds and the local one
// follows. Children are told only if the size really changed, which ends the cascade early.
void RectTransform::Reshape() {
    Vector2 old = size_;
    size_ = ComputeSize();
    Place();
    if (old != size_) ChildrenChanged();
}

void RectTransform::OnTransformChanged() {
    if (!placing_) Sync();
}

Vector2 RectTransform::anchoredPosition() const {
    const_cast<RectTransform*>(this)->Sync();
    return anchored_;
}

Vector3 RectTransform::anchoredPosition3D() const {
    const_cast<RectTransform*>(this)->Sync();
    return Vector3(anchored_, localPosition().z);
}

void RectTransform::SetAnchorMin(Vector2 v) { SetAnchors(v, anchorMax_); }
void RectTransform::SetAnchorMax(Vector2 v) { SetAnchors(anchorMin_, v); }

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    Sync();
    anchorMin_ = min;
    anchorMax_ = max;
    Reshape();
}

void RectTransform::SetPivot(Vector2 v) {
    Sync();
    if (v == pivot_) return;
    pivot_ = v;
    Place();
    ChildrenChanged();  // their anchors sit on this rect, which moved around its pivot
}

void RectTransform::SetSizeDelta(Vector2 v) {
    Sync();
    if (v == sizeDelta_) return;
    sizeDelta_ = v;
    Reshape();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    Sync();
    anchored_ = v;
    Place();
}

void RectTransform::SetAnchoredPosition3D(Vector3 v) {
    Sync();
    anchored_ = Vector2(v);
    Vector3 lp = localPosition();
    if (lp.z != v.z) {
        // Without the flag, OnTransformChanged could run Sync here, which would see the new z as
        // an outside move and recompute anchored_ from the old x and y.
        placing_ = true;
        SetLocalPosition({lp.x, lp.y, v.z});
        placing_ = false;
    }
    Place();
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
Vector2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (Vector2(1.0f) - pivot_); }

// Moves the lower left corner and leaves the upper right where it is. With pivot 0.5, delta 100
// and anchored 0, going from -50 to -30 gives delta 80 and anchored 10, so offsetMax stays 50.
void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 offset = v - offsetMin();
    Vector2 anchored = anchored_ + offset * (Vector2(1.0f) - pivot_);
    SetSizeDelta(sizeDelta_ - offset);
    SetAnchoredPosition(anchored);
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - offsetMax();
    Vector2 anchored = anchored_ + offset * pivot_;
    SetSizeDelta(sizeDelta_ + offset);
    SetAnchoredPosition(anchored);
}

// In local space, where the origin is the pivot: width 100 with pivot 0.25 runs from -25 to 75.
Rect RectTransform::rect() const {
    const_cast<RectTransform*>(this)->Sync();
    return {-size_.x * pivot_.x, -size_.y * pivot_.y, size_.x, size_.y};
}

Vector2 RectTransform::size() const {
    const_cast<RectTransform*>(this)->Sync();
    return size_;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float value) {
    int i = axis == Axis::Horizontal ? 0 : 1;
    RectTransform* p = parentRect();
    float psize = p ? p->size()[i] : 0.0f;
    Vector2 d = sizeDelta_;
    // Solves ComputeSize for the delta: a width of 150 between anchors 0 and 1 of a 200 wide
    // parent needs -50.
    d[i] = value - psize * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(d);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float value) {
    int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool end = edge == Edge::Top || edge == Edge::Right;
    Vector2 amin = anchorMin_, amax = anchorMax_;
    amin[i] = amax[i] = end ? 1.0f : 0.0f;
    Vector2 d = sizeDelta_;
    d[i] = value;
    Vector2 a = anchoredPosition();
    // Converts the inset into a pivot position. At the top edge, inset 10 and size 30 with pivot
    // 0.5 give -25, which puts the rect's upper side at -10.
    a[i] = end ? -inset - value * (1.0f - pivot_[i]) : inset + value * pivot_[i];
    if (amin == anchorMin_ && amax == anchorMax_ && d == sizeDelta_ && a == anchored_) return;  // laid out already
    Sync();
    anchorMin_ = amin;
    anchorMax_ = amax;
    sizeDelta_ = d;
    anchored_ = a;
    Reshape();
    ChildrenChanged();
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    Sync();
    anchorMin_ = Vector2(0.0f);
    anchorMax_ = Vector2(1.0f);
    // Insets of 10 left and 30 right give a delta of -40 and, with pivot 0.5, an anchored x of
    // -10.
    sizeDelta_ = Vector2(-(left + right), -(bottom + top));
    anchored_ = Vector2(left, bottom) + sizeDelta_ * pivot_;
    Reshape();
    ChildrenChanged();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    // Corners run from lower left to upper left, upper right and lower right.
    return {Vector3(r.x, r.y, 0), Vector3(r.x, RectYMax(r), 0), Vector3(RectXMax(r), RectYMax(r), 0),
            Vector3(RectXMax(r), r.y, 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto c = GetLocalCorners();
    const glm::mat4& m = localToWorldMatrix();
    for (auto& v : c) v = Vector3(m * glm::vec4(v, 1.0f));
    return c;
}

// The upright box around the four corners, so for a rotated rect it is larger than the rect
// itself.
Rect RectTransform::WorldRect() const {
    auto c = GetWorldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& v : c) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Sends a ray along +z through the screen point, whose x and y are used directly as world units,
// and meets the transform's plane. If the plane is seen edge-on there is no hit: it returns false
// and leaves local untouched.
bool ScreenPointToLocalPoint(const Transform* t, Vector2 screen, Vector2& local) {
    if (!t) return false;
    Vector3 n = t->rotation() * Vector3(0, 0, 1);
    Vector3 origin(screen, -1e5f), dir(0, 0, 1);
    float denom = glm::dot(n, dir);
    if (std::fabs(denom) < 1e-6f) return false;
    float d = glm::dot(t->position() - origin, n) / denom;
    local = Vector2(t->InverseTransformPoint(origin + dir * d));
    return true;
}

bool RectangleContainsScreenPoint(const RectTransform* rt, Vector2 screen) {
    Vector2 local;
    return rt && ScreenPointToLocalPoint(rt, screen, local) && RectContains(rt->rect(), local);
}

} // namespace engine
