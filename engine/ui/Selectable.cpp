/*
 * Tracks hover, press and selection from UI events and reduces them to one visible state, shown as
 * a tint on the target graphic. Event handlers change a flag or count and call Refresh, which
 * starts a fade when the resulting state differs from the one shown. Update polls for interaction
 * changes that come without an event.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void Selectable::SetInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    if (!on) {
        // A press must not survive into the next time this is enabled. hovered_ is kept, so it can
        // return straight to Highlighted.
        pressCount_ = 0;
        if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject())
            es->SetSelectedGameObject(nullptr);
    }
    Refresh();
}

bool Selectable::IsInteractable() const { return interactable_ && groups_.AllowsInteraction(transform()); }

// The order is the priority: a selected element under the pointer shows Selected, and Pressed
// while held.
Selectable::State Selectable::currentState() const {
    if (!IsInteractable()) return State::Disabled;
    if (pressCount_ > 0) return State::Pressed;
    if (selected_) return State::Selected;
    if (hovered_) return State::Highlighted;
    return State::Normal;
}

void Selectable::Refresh(bool instant) {
    State s = currentState();
    // Stored before the early return, because Update compares against it.
    lastInteractable_ = s != State::Disabled;
    if (s == shown_ && !instant) return;
    shown_ = s;
    Graphic* g = targetGraphic.get();
    if (transition != Transition::ColorTint || !g) return;
    Color c = s == State::Disabled      ? colors.disabledColor
              : s == State::Pressed     ? colors.pressedColor
              : s == State::Selected    ? colors.selectedColor
              : s == State::Highlighted ? colors.highlightedColor
                                        : colors.normalColor;
    g->CrossFadeColor(c * colors.colorMultiplier, instant ? 0.0f : colors.fadeDuration, true);
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

// Forced, so the tint is applied even when the state equals shown_.
void Selectable::OnEnable() { Refresh(true); }

void Selectable::OnDisable() {
    hovered_ = false;
    pressCount_ = 0;
    selected_ = false;
    shown_ = State::Normal;
    // Sets the normal colour directly, since Refresh could pick the disabled one.
    if (Graphic* g = targetGraphic.get(); g && transition == Transition::ColorTint)
        g->CrossFadeColor(colors.normalColor * colors.colorMultiplier, 0, true);
}

void Selectable::Update() {
    // A canvas group above may switch interaction on or off at any time.
    if (IsInteractable() != lastInteractable_) Refresh();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    hovered_ = true;
    Refresh();
}
void Selectable::OnPointerExit(PointerEventData&) {
    hovered_ = false;
    Refresh();
}
void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    // A count, so with two presses held the state stays Pressed until both are released.
    ++pressCount_;
    Refresh();
}
void Selectable::OnPointerUp(PointerEventData&) {
    // The matching press may have been ignored or reset, so the count must not drop below zero.
    if (pressCount_ > 0) --pressCount_;
    Refresh();
}
void Selectable::OnSelect() {
    selected_ = true;
    Refresh();
}
void Selectable::OnDeselect() {
    selected_ = false;
    Refresh();
}

} // namespace engine
