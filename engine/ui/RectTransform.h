#pragma once
// The placement of a UI element: a rectangle inside its parent's rectangle, given by
// anchors (fractions of the parent rect), a pivot (fraction of its own rect), sizeDelta
// (the size beyond the anchors' span) and anchoredPosition (the pivot's offset from the
// anchors' reference point). Its Transform local position is derived from these and
// kept in step: moving the transform directly (a tween of localPosition, SetPosition)
// updates anchoredPosition; a parent whose rect changes re-places its children so their
// anchored positions hold. Create UI objects with
//     GameObject::CreateWith<RectTransform>(name, parent)
// Main thread only.
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"  // Rect

#include <array>

namespace engine {

inline float RectXMax(const Rect& r) { return r.x + r.width; }
inline float RectYMax(const Rect& r) { return r.y + r.height; }
inline bool RectContains(const Rect& r, Vector2 p) {
    return p.x >= r.x && p.y >= r.y && p.x <= r.x + r.width && p.y <= r.y + r.height;
}
inline Vector2 RectCenter(const Rect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }
// Overlap of two rects (zero size when they do not meet).
Rect RectIntersect(const Rect& a, const Rect& b);

class RectTransform : public Transform {
public:
    using KindOwner = RectTransform;
    static constexpr uint32_t kOwnKind = ComponentKind::RectTransform;
    static constexpr uint32_t kKinds = Transform::kKinds | kOwnKind;

    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() = default;
    RectTransform(const RectTransform& o);

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const;
    Vector3 anchoredPosition3D() const;
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    // Keeps anchoredPosition, so the rect moves around the new pivot.
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetAnchoredPosition3D(Vector3 v);
    // Edges relative to the anchors: offsetMin = lower-left, offsetMax = upper-right.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    // The rect in this transform's own space (x, y = lower-left corner relative to the
    // pivot) and its size.
    Rect rect() const;
    Vector2 size() const;
    // Sets sizeDelta so the rect has this size along the axis.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Pins the rect to one parent edge at `inset` with `size`, as layout code does.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Anchors and offsets so the rect fills its parent (with optional margins).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // Corners bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;
    // Axis-aligned box of the world corners, projected on the x-y plane.
    Rect WorldRect() const;

    // The size and local position as they stand, without first taking in a direct move
    // of the transform (which size() and anchoredPosition() do, up the parents): for
    // code that only needs to see whether anything changed.
    Vector2 sizeAsPlaced() const { return size_; }

    RectTransform* parentRect() const;
    static RectTransform* Of(const Transform* t);

    // The parent's rect changed: re-place this rect (and its children) so the anchored
    // values hold. Called by the parent; public for canvases and layout code.
    void ParentRectChanged();

protected:
    void OnTransformChanged() override;

private:
    void Sync();  // takes in a direct move or a new parent
    Vector2 AnchorReference() const;
    Vector2 ComputeSize() const;
    void Place();       // local position from anchoredPosition
    void Reshape();     // size changed or pivot moved: place self, then the children
    void ChildrenChanged();

    Vector2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
    Vector2 anchored_{0.0f};
    Vector2 size_{100.0f, 100.0f};
    Vector3 lastLocal_{0.0f};
    const Transform* lastParent_ = nullptr;
    bool synced_ = false;
    bool placing_ = false;
};

// Where the view ray through a screen point meets a transform's x-y plane, in its own
// space (overlay canvases: world units are screen pixels, the view looks along +z).
// False when the plane is seen edge-on.
bool ScreenPointToLocalPoint(const Transform* t, Vector2 screen, Vector2& local);
bool RectangleContainsScreenPoint(const RectTransform* rt, Vector2 screen);

} // namespace engine
