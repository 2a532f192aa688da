/*
 * Keeps a sound toggle and a volume slider in step. Slider changes set the toggle without
 * notifying, so they do not come back through OnToggle.
 */
#include "screens/VolumeToggle.h"

#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

using namespace engine;

void VolumeToggle::Start() {
    Ref<VolumeToggle> self(this);
    if (Toggle* t = toggle.get())
        t->onValueChanged.AddListener([self](bool on) {
            if (VolumeToggle* v = self.get()) v->OnToggle(on);
        });
    if (Slider* s = slider.get())
        s->onValueChanged.AddListener([self](float value) {
            VolumeToggle* v = self.get();
            if (Toggle* t = v ? v->toggle.get() : nullptr) t->SetIsOnWithoutNotify(value > 0);
        });
    OnEnable();
}

void VolumeToggle::OnEnable() {
    Toggle* t = toggle.get();
    Slider* s = slider.get();
    if (t && s) t->SetIsOnWithoutNotify(s->value() > 0);
}

void VolumeToggle::OnToggle(bool on) {
    Slider* s = slider.get();
    if (!s) return;
    if (on) {
        s->SetValue(lastLevel_ > 0 ? lastLevel_ : s->maxValue());
    } else {
        // Stored before the slider is zeroed: switching off at 0.7 keeps 0.7 for switching on
        // again. With no level above zero stored, switching on uses the maximum.
        if (s->value() > 0) lastLevel_ = s->value();
        s->SetValue(0);
    }
}
