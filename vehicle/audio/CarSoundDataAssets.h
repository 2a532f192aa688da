#pragma once
// One set of engine-layer clips: heard from outside the car or from inside it.
#include "engine/audio/AudioClip.h"

#include <string_view>

struct CarSoundDataAssets {
    engine::AudioClipPtr idleClip, lowOnClip, lowOffClip, medOnClip, medOffClip, highOnClip, highOffClip, maxRPMClip,
        reversingClip;

    // The generated clips of an engine profile ("i4", "v6", "v8"): Sounds/eng_<profile>_<layer>,
    // with the "_in" variants for the interior set. Missing clips stay empty.
    static CarSoundDataAssets Load(std::string_view profile, bool interior);
};
