/*
 * Loads the nine clips of an engine profile, building each resource name from the profile, the
 * layer and an optional interior suffix.
 */
#include "vehicle/audio/CarSoundDataAssets.h"

#include <string>

CarSoundDataAssets CarSoundDataAssets::Load(std::string_view profile, bool interior) {
    const std::string base = "Sounds/eng_" + std::string(profile) + "_";
    const char* suffix = interior ? "_in" : "";
    // Profile "v8", layer "low_on" and interior true give "Sounds/eng_v8_low_on_in"; without
    // interior the name ends at the layer.
    auto load = [&](const char* layer) { return engine::AudioClip::Load(base + layer + suffix); };
    CarSoundDataAssets set;
    set.idleClip = load("idle");
    set.lowOnClip = load("low_on");
    set.lowOffClip = load("low_off");
    set.medOnClip = load("med_on");
    set.medOffClip = load("med_off");
    set.highOnClip = load("high_on");
    set.highOffClip = load("high_off");
    set.maxRPMClip = load("maxrpm");
    set.reversingClip = load("reverse");
    return set;
}
