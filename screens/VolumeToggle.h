#pragma once
// The on/off switch beside a volume slider on the settings screen: off puts the slider at
// 0, on brings back the level it had before (full when it had none); moving the slider
// turns the switch with it. The slider's own listener (the sound or music service) does
// the rest, so the preference is kept in one place. Main thread only.
#include "engine/core/Component.h"

namespace engine {
class Slider;
class Toggle;
} // namespace engine

class VolumeToggle : public engine::Component {
public:
    // -- scene data ---------------------------------------------------------------------
    engine::Ref<engine::Toggle> toggle;
    engine::Ref<engine::Slider> slider;

    void Start() override;
    void OnEnable() override;  // shows the slider's state

private:
    void OnToggle(bool on);
    float lastLevel_ = -1;  // slider value before it was switched off; none yet
};
