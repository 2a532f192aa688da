/*
 * Copies the car's rpm, speed, throttle and gear into the synthesiser on each update, then
 * compares the gear with the last settled one. A difference starts a timed sequence that holds the
 * shifting state, and its end settles the gear. _OnStart has to run first, because it looks up the
 * components without which _OnUpdate returns at once.
 */
#include "vehicle/audio/EngineSoundBridge.h"

#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "vehicle/audio/LayeredSoundBase.h"
#include "vehicle/audio/VehicleAudio.h"
#include "vehicle/physics/VehicleController.h"
#include "vehicle/physics/VehicleStandardInput.h"

namespace KRT {

void EngineSoundBridge::_OnStart(float _scaleVolume) {
    vehicleInput = GetComponent<VehicleStandardInput>();
    layeredSound = GetComponent<LayeredSoundBase>();
    va = GetComponent<VehicleAudio>();
    vc = GetComponent<VehicleController>();
    VehicleAudio* audio = va.get();
    LayeredSoundBase* synth = layeredSound.get();
    if (!audio || !synth) return;
    // Set before the synthesiser starts, since its start-up already divides the rpm by this limit.
    synth->maxRPMLimit = audio->engine.maxRpm;
    if (engine::AudioSource* s = audio->engine.audioSource.get()) s->SetClip(noneClip);
    lastGear = static_cast<float>(audio->m_gear);
    if (VehicleController* car = vc.get()) synth->carMaxSpeed = car->maxSpeedForward;
    _waitAtShifting = waitAtShifting;
    synth->_OnStart(_scaleVolume);
    UpdateWaitTime();
}

void EngineSoundBridge::UpdateWaitTime() {
    _waitAtShifting = waitAtShifting;
    waitAtShifting_ = _waitAtShifting;
}

void EngineSoundBridge::_OnUpdate() {
    VehicleAudio* audio = va.get();
    LayeredSoundBase* synth = layeredSound.get();
    VehicleController* car = vc.get();
    if (!audio || !synth || !car) return;
    synth->engineCurrentRPM = audio->m_engineRpm;
    synth->isShifting = gearChanging;
    synth->carCurrentSpeed = car->speed();
    if (!gearChanging) synth->gasPedalPressing = car->throttleInput > 0;
    if (synth->enableReverseGear) synth->isReversing = audio->m_gear == -1;

    const int gear = audio->m_gear;
    // A shift already running for this gear carries on; only a new target restarts it.
    if (lastGear != static_cast<float>(gear) && !(gearChanging && shiftTarget_ == gear)) {
        gearChanging = true;
        synth->isShifting = true;
        synth->gasPedalPressing = false;
        shiftTarget_ = gear;
        if (VehicleStandardInput* input = vehicleInput.get())
            if (engine::Transform* mesh = input->meshTranform.get()) {
                engine::DOKill(mesh);
                // The tilt takes half the shift time, 0.1 s of the default 0.2 s, so it is done
                // before DoShift levels the mesh.
                engine::DOLocalRotate(mesh, {kShiftTiltDegrees, 0, 0}, waitAtShifting_ * 0.5f);
            }
        // The old sequence must go first, or its end would clear gearChanging in the middle of the
        // new shift.
        StopSequence(shift_);
        shift_ = StartSequence(DoShift(waitAtShifting_));
    }
    if (waitAtShifting != _waitAtShifting) UpdateWaitTime();
}

engine::Sequence EngineSoundBridge::DoShift(float wait) {
    co_await engine::Wait(wait);
    if (VehicleStandardInput* input = vehicleInput.get())
        if (engine::Transform* mesh = input->meshTranform.get()) engine::DOLocalRotate(mesh, {0, 0, 0}, wait);
    gearChanging = false;
    if (LayeredSoundBase* synth = layeredSound.get()) synth->isShifting = false;
    // Takes the gear of this moment, not shiftTarget_: going from 2 to 3 and back to 2 mid-shift
    // settles on 2 without a second shift.
    if (VehicleAudio* audio = va.get()) lastGear = static_cast<float>(audio->m_gear);
}

} // namespace KRT
