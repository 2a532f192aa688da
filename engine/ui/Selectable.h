#pragma once
// Base of the interactive widgets: the interactable flag (also off while a canvas group
// above says so), the pointer state (hovered, pressed by one or more pointers,
// selected) and the colour transition of its target graphic. Transitions tint the
// target graphic (Graphic::CrossFadeColor) in unscaled time, so they work while the
// game is paused. Main thread only.
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;  // s
};

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    using KindOwner = Selectable;
    static constexpr uint32_t kOwnKind = ComponentKind::Selectable;
    static constexpr uint32_t kKinds = Component::kKinds | kOwnKind;

    enum class Transition { None, ColorTint };
    enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;  // taken from the same object at Awake when unset

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Own flag and every canvas group above allow interaction.
    bool IsInteractable() const;
    bool IsPressed() const { return pressCount_ > 0; }
    State currentState() const;

    void OnPointerEnter(PointerEventData&) override;
    void OnPointerExit(PointerEventData&) override;
    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;
    void OnSelect() override;
    void OnDeselect() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    void Refresh(bool instant = false);
    RectTransform* rectTransform() const { return RectTransform::Of(transform()); }

private:
    bool interactable_ = true;
    bool hovered_ = false, selected_ = false;
    int pressCount_ = 0;
    bool lastInteractable_ = true;
    mutable CanvasGroup::Chain groups_;  // asked every frame by Update
    State shown_ = State::Normal;
};

} // namespace engine
