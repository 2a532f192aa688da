#pragma once
// The engine-sound synthesiser as the car sees it. Its fields are the inputs that the
// car's EngineSoundBridge writes every frame (rpm, speed, gear state, throttle); the car's
// VehicleAudio then calls _OnUpdate. The implementations (LayeredEngineSound_mobile,
// LayeredEngineSound) build the sound from looping layers. Main thread only.
#include "engine/core/Component.h"
#include "vehicle/audio/LayeredSoundConfig.h"

#include <memory>

class LayeredSoundBase : public engine::Component {
public:
    float engineCurrentRPM = 0;
    float maxRPMLimit = 7000;   // the car's maximum engine rpm
    float carCurrentSpeed = 0;  // m/s, signed (negative in reverse)
    float carMaxSpeed = 0;      // m/s
    bool isShifting = false;
    bool gasPedalPressing = false;
    bool enableReverseGear = false;
    bool isReversing = false;
    std::shared_ptr<LayeredSoundConfig> soundsConfig;

    virtual void StopAllAudioSources() {}
    virtual void OnExterior(bool /*isOnExterior*/) {}
    virtual void _OnUpdate() {}
    virtual void _OnStart(float /*_scaleVolume*/) {}

protected:
    // engineCurrentRPM / maxRPMLimit; 0 when that is no number (a zero or broken limit).
    float RpmRatio() const;
    // |carCurrentSpeed| / carMaxSpeed, the same way: reversing is a negative speed, and
    // the reverse curves run over 0..1.
    float SpeedRatio() const;
};
