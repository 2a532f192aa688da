#pragma once
// Hands the car's simulated engine to its synthesiser: every frame (called by the car's
// VehicleAudio, right before the synthesiser's update) it copies the rpm, the speed, the
// gear state and the throttle. On a gear change it marks the shift for waitAtShifting
// seconds (the pedal reads as lifted meanwhile) and tips the body mesh back 2 degrees and
// up again. One shift runs at a time; a change to yet another gear restarts it.
// Main thread only.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

class LayeredSoundBase;

namespace KRT {

class VehicleAudio;
class VehicleController;
class VehicleStandardInput;

class EngineSoundBridge : public engine::Component {
public:
    static constexpr float kShiftTiltDegrees = -2;

    engine::Ref<VehicleStandardInput> vehicleInput;
    engine::Ref<LayeredSoundBase> layeredSound;
    engine::Ref<VehicleAudio> va;
    engine::Ref<VehicleController> vc;
    engine::AudioClipPtr noneClip;  // silent: the simulation's own engine loop
    float lastGear = 0;             // the gear last settled
    bool gearChanging = false;
    float waitAtShifting = 0.2f;    // s, the shift time
    float _waitAtShifting = 0;      // the shift time the cached wait is for
    float waitAtShifting_ = 0;      // the cached wait (waits are plain seconds here)

    void _OnStart(float _scaleVolume);
    void _OnUpdate();
    void UpdateWaitTime();

private:
    engine::Sequence DoShift(float wait);
    engine::SequenceHandle shift_;
    int shiftTarget_ = 0;  // the gear the running shift is for
};

} // namespace KRT
