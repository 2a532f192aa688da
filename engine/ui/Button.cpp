/*
 * Turns clicks and submits into one guarded press, and tracks a hold by the first pointer that
 * goes down. Other pointers are ignored until release, which comes from that pointer lifting,
 * disabling, or losing interactability.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"

namespace engine {

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }
void Button::OnSubmit() { Press(); }

void HoldButton::OnPointerDown(PointerEventData& p) {
    Selectable::OnPointerDown(p);
    if (heldBy_ != kNone || !IsInteractable()) return;
    heldBy_ = p.pointerId;
    onPress.Invoke();
}

void HoldButton::OnPointerUp(PointerEventData& p) {
    Selectable::OnPointerUp(p);
    if (p.pointerId == heldBy_) Release();
}

void HoldButton::Release() {
    if (heldBy_ == kNone) return;
    // Cleared before the event, so a handler that disables the button cannot trigger a second
    // release.
    heldBy_ = kNone;
    onRelease.Invoke();
}

void HoldButton::OnDisable() {
    Selectable::OnDisable();
    Release();
}

void HoldButton::Update() {
    Selectable::Update();
    if (heldBy_ != kNone && !IsInteractable()) Release();
}

} // namespace engine
