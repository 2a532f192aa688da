#pragma once
// Writes 16-bit PCM WAV files. The file appears complete or not at all: it is written
// beside its destination and renamed over it.
#include "tools/soundgen/Recipes.h"

#include <string>

namespace soundgen {

// Interleaves the channels, rounds to 16 bits (clamped at full scale). False and a
// message in `error` when the file cannot be written.
bool WriteWav(const std::string& path, const Rendered& clip, std::string& error);

} // namespace soundgen
