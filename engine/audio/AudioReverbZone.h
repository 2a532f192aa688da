#pragma once
// A region of reverb around its object: full inside minDistance, fading out towards
// maxDistance, none beyond (measured from the listener). Where zones overlap, the one
// the listener is most inside wins. Presets map one to one onto OpenAL Soft's EFX
// presets; without EFX the zone is tracked but unheard. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine {

enum class AudioReverbPreset {
    Off,
    Generic,
    PaddedCell,
    Room,
    Bathroom,
    Livingroom,
    Stoneroom,
    Auditorium,
    Concerthall,
    Cave,
    Arena,
    Hangar,
    CarpetedHallway,
    Hallway,
    StoneCorridor,
    Alley,
    Forest,
    City,
    Mountains,
    Quarry,
    Plain,
    ParkingLot,
    SewerPipe,
    Underwater,
    Drugged,
    Dizzy,
    Psychotic,
};
const char* AudioReverbPresetName(AudioReverbPreset p);

class AudioReverbZone : public Component {
public:
    AudioReverbZone() = default;
    AudioReverbZone(const AudioReverbZone& o);
    ~AudioReverbZone() override;

    AudioReverbPreset reverbPreset = AudioReverbPreset::Generic;
    float minDistance = 10;  // m
    float maxDistance = 15;  // m

    // How much of this zone the listener at `listener` hears: 0..1.
    float WeightAt(const Vector3& listener) const;

    void OnEnable() override;
    void OnDisable() override;

    // Zones taking part (active and enabled), in the order they were enabled.
    static const std::vector<AudioReverbZone*>& Active();
};

} // namespace engine
