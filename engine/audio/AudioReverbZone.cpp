/*
 * Keeps the enabled reverb zones in one shared list and turns the listener's distance from a zone
 * into a weight. Enabling appends a zone; disabling or destroying takes it out, so the list holds
 * no pointer to a dead zone.
 */
#include "engine/audio/AudioReverbZone.h"

#include "engine/core/Transform.h"

#include <algorithm>
#include <iterator>

namespace engine {
namespace {
std::vector<AudioReverbZone*>& Zones() {
    static std::vector<AudioReverbZone*> zones;
    return zones;
}
void Remove(AudioReverbZone* z) {
    auto& v = Zones();
    v.erase(std::remove(v.begin(), v.end(), z), v.end());
}
} // namespace

const char* AudioReverbPresetName(AudioReverbPreset p) {
    static const char* names[] = {"Off",       "Generic",     "PaddedCell", "Room",           "Bathroom",
                                  "Livingroom", "Stoneroom",  "Auditorium", "Concerthall",    "Cave",
                                  "Arena",     "Hangar",      "CarpetedHallway", "Hallway",   "StoneCorridor",
                                  "Alley",     "Forest",      "City",       "Mountains",      "Quarry",
                                  "Plain",     "ParkingLot",  "SewerPipe",  "Underwater",     "Drugged",
                                  "Dizzy",     "Psychotic"};
    int i = static_cast<int>(p);
    // The table follows the enum's order, so a new preset needs its name at the same position.
    return i >= 0 && i < static_cast<int>(std::size(names)) ? names[i] : "Off";
}

AudioReverbZone::AudioReverbZone(const AudioReverbZone& o)
    : Component(o), reverbPreset(o.reverbPreset), minDistance(o.minDistance), maxDistance(o.maxDistance) {}

AudioReverbZone::~AudioReverbZone() { Remove(this); }

void AudioReverbZone::OnEnable() {
    Remove(this);
    Zones().push_back(this);
}

void AudioReverbZone::OnDisable() { Remove(this); }

const std::vector<AudioReverbZone*>& AudioReverbZone::Active() { return Zones(); }

float AudioReverbZone::WeightAt(const Vector3& listener) const {
    if (reverbPreset == AudioReverbPreset::Off) return 0;
    float d = Vec::Distance(transform()->position(), listener);
    // A negative minimum counts as 0, and a maximum below the minimum is raised to it, so the fade
    // cannot run backwards.
    float inner = std::max(0.0f, minDistance), outer = std::max(inner, maxDistance);
    if (d <= inner) return 1;
    if (d >= outer) return 0;
    // With distances 10 and 15, a listener at 12 gets 1 - 2/5 = 0.6.
    return 1 - (d - inner) / (outer - inner);
}

} // namespace engine
