#pragma once
// A scroll view: `content` moves inside `viewport` (or this rect) when dragged, on the
// axes allowed. Movement is Unrestricted, Elastic (pulled back after the drag, with
// rubber-band resistance past the edges) or Clamped (never past the edges). With
// inertia the content glides on after a drag, slowing by decelerationRate per second.
// Time is unscaled, so scroll views work on a paused game. normalizedPosition is 0..1
// per axis (0 left / bottom, 1 right / top); content smaller than the viewport stays
// where its pivot puts it. Put a Mask on the viewport to clip the content.
// Main thread only.
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler, public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // null: this object's rect
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;        // s to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    float scrollSensitivity = 1.0f;   // canvas units per wheel step x 20
    UiEvent<Vector2> onValueChanged;

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = Vector2(0.0f); }
    bool isDragging() const { return dragging_; }

    Vector2 normalizedPosition();
    void SetNormalizedPosition(Vector2 v);
    float horizontalNormalizedPosition() { return normalizedPosition().x; }
    float verticalNormalizedPosition() { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float v);
    void SetVerticalNormalizedPosition(float v);

    // Moves the content the least it takes to show `child` (a rect inside the content)
    // whole in the viewport, within the scroll limits; stops any glide.
    void ScrollIntoView(RectTransform* child, float margin = 0);

    void OnBeginDrag(PointerEventData& p) override;
    void OnDrag(PointerEventData& p) override;
    void OnEndDrag(PointerEventData& p) override;
    void OnScroll(PointerEventData& p, Vector2 delta) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Box {
        Vector2 min{0.0f}, max{0.0f};
        Vector2 size() const { return max - min; }
    };
    RectTransform* View() const;
    Box ViewBounds() const;
    Box ContentBounds() const;  // in viewport space, padded to the view's size
    Vector2 Offset(Vector2 delta) const;  // how far the content is past its limits
    void SetContentPosition(Vector2 anchored);
    void SetAxisNormalized(int axis, float v);

    bool dragging_ = false;
    Vector2 pointerStart_{0.0f};
    Vector2 contentStart_{0.0f};
    Vector2 velocity_{0.0f};
    Vector2 prevPosition_{0.0f};
    Vector2 lastNotified_{-1.0f};
};

} // namespace engine
