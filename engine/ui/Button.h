#pragma once
// A clickable button: onClick runs on a click (pointer down and up over it) or a submit
// (Return while it is selected), only while it is interactable and active. See UiEvent
// for the persistent (scene-bound) and runtime listener lists.
//
// HoldButton reports press and release instead, for controls held down (steering,
// nitro): onPress when a pointer goes down on it, onRelease exactly once when that
// pointer is lifted anywhere, cancelled, lost with the window focus, or when the button
// is disabled, deactivated or made non-interactable while held. Main thread only.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    UiEvent<> onClick;

    void OnPointerClick(PointerEventData&) override;
    void OnSubmit() override;
    // As a click would (respects interactable).
    void Press();
};

class HoldButton : public Selectable {
public:
    UiEvent<> onPress;
    UiEvent<> onRelease;

    bool isHeld() const { return heldBy_ != kNone; }

    void OnPointerDown(PointerEventData& p) override;
    void OnPointerUp(PointerEventData& p) override;
    void OnDisable() override;
    void Update() override;

private:
    static constexpr int kNone = -1000;
    void Release();
    int heldBy_ = kNone;  // the pointer holding it
};

} // namespace engine
