#pragma once
// The full engine sound: nine looping layers. Low, medium and high each have an
// on-throttle layer that follows the rpm curves alone and an off-throttle layer that
// adds to it as the gas pedal lifts (x (1 - gasPedalValue)). The pedal is simulated: it
// eases toward pressed or released, and a press may start with a short burst of engine
// shake that swings the pedal and the rpm ratio. An optional reverb zone rides on the
// car while the camera is near. Main thread only.
#include "engine/audio/AudioReverbZone.h"
#include "vehicle/audio/LayeredEngineSoundCore.h"

class LayeredEngineSound : public LayeredEngineSoundCore {
public:
    enum class GasPedalValue { Simulated = 0, NotSimulated = 1 };
    enum class EngineShake { Off = 0, Random = 1, AllwaysOn = 2 };
    enum class ShakeLenghtType { Fix = 0, Random = 1 };

    float gasPedalValue = 1;  // 0 released .. 1 pressed
    GasPedalValue gasPedalValueSetting = GasPedalValue::Simulated;
    float gasPedalSimSpeed = 5.5f;  // 1/s
    engine::AudioReverbPreset reverbZoneSetting = engine::AudioReverbPreset::Off;
    engine::AudioReverbPreset reverbZoneControll = engine::AudioReverbPreset::Off;  // the preset applied

    engine::Ref<engine::AudioSource> lowOff, medOff, highOff;
    float clipsValue2 = 0;  // the ratio swung by the shake

    EngineShake engineShakeSetting = EngineShake::Off;
    ShakeLenghtType shakeLenghtSetting = ShakeLenghtType::Fix;
    float shakeLength = 50;  // the shake's angular speed, rad/s
    float shakeVolumeChange = 0.35f;
    float randomChance = 0.5f;
    float _endRange = 1;
    float shakeVolumeChangeDetect = 0, _oscillateRange = 0, _oscillateOffset = 0;
    float lenght = 0;  // progress of the current burst, 0..1
    float randomShakingValue = 0, randomShakingValue2 = 0;

    void _OnStart(float _scaleVolume) override;
    void _OnUpdate() override;
    void FixedUpdate() override;
    void OnDisable() override;

protected:
    LayerList Layers() override;

private:
    // Sets clipsValue (the ratio for the frame) and moves the pedal.
    void GasPedal();
    void ShakeStep(float rpmRatio);
    void ApproachPedal(float target);
    void DeriveShakeRange();
    void ApplyReverbZone();
    void RemoveReverbZone();
};
