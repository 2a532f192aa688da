#pragma once
// The sound of a race car as its template carries it: the looping sources (engine,
// skid, wind, hard and soft drag) on child objects, the one-shot clips (scratch, bump,
// impacts), the silent engine clip, the synthesiser with the engine voice of a generated
// profile, and the VehicleAudio and EngineSoundBridge that drive them. Added to a car
// that already has its VehicleController (and its driver, for the shift tilt).
//
// Which voice a catalogue car has is car data, kept here in one table by car name: the
// class A cars carry a four-cylinder, B to D a six, S and SS a V8; from class D up on the
// nine-layer synthesiser with its simulated pedal, the super car also with the shake and
// a touch of street reverb. Main thread only.
#include "engine/audio/AudioReverbZone.h"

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
    // The engine voice of one car.
    struct Voice {
        std::string_view profile = "i4";  // "i4", "v6" or "v8"
        bool fullSynth = false;           // nine layers with the pedal, else six
        bool shake = false;               // the pedal's random shake on a press
        engine::AudioReverbPreset reverb = engine::AudioReverbPreset::Off;
    };

    VehicleAudio* audio = nullptr;
    EngineSoundBridge* bridge = nullptr;
    LayeredSoundBase* synth = nullptr;

    // `profile`: "i4", "v6" or "v8"; `fullSynth`: the nine-layer synthesiser with the
    // simulated pedal, else the six-layer one.
    static CarAudioKit Build(engine::GameObject* car, std::string_view profile, bool fullSynth);
    static CarAudioKit Build(engine::GameObject* car, const Voice& voice);
    // The voice of a catalogue car by its name ("Phantom"), or of its race or rival
    // template ("Car_Phantom_Race", "Car_Phantom_AI"); an unknown car gets the small one.
    static Voice VoiceFor(std::string_view carOrTemplateName);
    // The sound of a race or rival car template, by the template's name.
    static CarAudioKit ForRaceCar(engine::GameObject* car, std::string_view templateName) {
        return Build(car, VoiceFor(templateName));
    }
};

} // namespace KRT
