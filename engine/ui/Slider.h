#pragma once
// A value between minValue and maxValue (whole numbers optional) shown by a fill rect
// and a handle, set by code or by pressing and dragging along its direction. Setting
// the value raises onValueChanged when it changes; SetValueWithoutNotify does not.
// A fill rect carrying a Filled image shows the value as fillAmount; otherwise the
// fill's anchors follow the value. Main thread only.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Slider : public Selectable, public IDragHandler, public IBeginDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    UiEvent<float> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool on);

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float v);

    void OnPointerDown(PointerEventData& p) override;
    void OnBeginDrag(PointerEventData& p) override;
    void OnDrag(PointerEventData& p) override;
    void OnEnable() override;

    void UpdateVisuals();

private:
    void Set(float v, bool notify);
    void SetFromPointer(Vector2 screen);
    float Clamp(float v) const;

    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
};

} // namespace engine
