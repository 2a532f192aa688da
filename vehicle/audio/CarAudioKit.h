#pragma once
// The sound of a race car as its template carries it: the looping sources (engine,
// skid, wind, hard and soft drag) on child objects, the one-shot clips (scratch, bump,
// impacts), the silent engine clip, the synthesiser with the engine voice of a generated
// profile, and the VehicleAudio and EngineSoundBridge that drive them. Added to a car
// that already has its VehicleController (and its driver, for the shift tilt).
#include <string_view>

namespace engine {
class GameObject;
}
class LayeredSoundBase;

namespace KRT {

class EngineSoundBridge;
class VehicleAudio;

class CarAudioKit {
public:
    VehicleAudio* audio = nullptr;
    EngineSoundBridge* bridge = nullptr;
    LayeredSoundBase* synth = nullptr;

    // `profile`: "i4", "v6" or "v8"; `fullSynth`: the nine-layer synthesiser with the
    // simulated pedal, else the six-layer one.
    static CarAudioKit Build(engine::GameObject* car, std::string_view profile, bool fullSynth);
};

} // namespace KRT
