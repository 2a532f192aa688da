/*
 * Clicks, submits and calls from code all flip the switch through Toggle::Set, which updates the
 * check graphic and raises the event. A group keeps its members exclusive by calling Set back on
 * the others, with its switch-off rule lifted for the duration.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine {

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    if (!on && group_ && !group_->allowSwitchOff && group_->ActiveToggle() == this) {
        // The group's last one on stays on; ToggleGroup::SetAllTogglesOff may still clear it.
        return;
    }
    isOn_ = on;
    ShowGraphic();
    // The new state is already stored and the others go off first, so their events come before
    // this toggle's own.
    if (on && group_) group_->TurnedOn(this, notify);
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.get()) g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, 0, true);
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (group_.get() == g) return;
    if (group_) group_->Unregister(this);
    group_ = g;
    if (g) {
        g->Register(this);
        // A toggle that joins while on takes over from the one that was on.
        if (isOn_) g->TurnedOn(this, true);
    }
}

void Toggle::OnPointerClick(PointerEventData&) { OnSubmit(); }

void Toggle::OnSubmit() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

void Toggle::OnDestroy() {
    if (group_) group_->Unregister(this);
}

bool ToggleGroup::AnyTogglesOn() const { return ActiveToggle() != nullptr; }

Toggle* ToggleGroup::ActiveToggle() const {
    for (auto& t : toggles_)
        if (t && t->isOn()) return t.get();
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool allow = allowSwitchOff;
    allowSwitchOff = true;
    // Works on a copy, because listeners run by Set may change the group's membership.
    for (auto& t : std::vector<Ref<Toggle>>(toggles_))
        if (t) t->Set(false, notify);
    allowSwitchOff = allow;
}

void ToggleGroup::Register(Toggle* t) {
    if (std::none_of(toggles_.begin(), toggles_.end(), [&](auto& r) { return r.get() == t; })) toggles_.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    // References that have become empty are dropped along the way.
    toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(), [&](auto& r) { return !r || r.get() == t; }),
                   toggles_.end());
}

void ToggleGroup::TurnedOn(Toggle* on, bool notify) {
    // The old value is put back afterwards, so groups that allow switching off keep doing so.
    bool allow = allowSwitchOff;
    allowSwitchOff = true;  // let the others go off
    for (auto& t : std::vector<Ref<Toggle>>(toggles_))
        if (t && t.get() != on) t->Set(false, notify);
    allowSwitchOff = allow;
}

} // namespace engine
