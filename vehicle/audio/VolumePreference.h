#pragma once
// Reading a saved volume. The preferences file is outside input: a value that is not a
// number falls back to the default and anything else is kept within 0..maxVolume, so a
// broken file can neither blast nor silence the game for good.
#include "engine/core/Log.h"
#include "engine/io/PlayerPrefs.h"

#include <algorithm>
#include <cmath>
#include <string>

inline float LoadVolumePreference(const char* key, float maxVolume) {
    float saved = engine::PlayerPrefs::GetFloat(key, maxVolume);
    if (!std::isfinite(saved)) {
        engine::Log::Warning(std::string("[") + key + "] saved volume is not a number; using " + std::to_string(maxVolume));
        return maxVolume;
    }
    return std::clamp(saved, 0.0f, maxVolume);
}
