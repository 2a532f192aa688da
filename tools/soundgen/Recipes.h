#pragma once
// Renders one clip of the table. Each clip draws from its own generator seeded by the
// table seed and the clip's name, so a clip sounds the same whatever else is rendered.
#include "tools/soundgen/ClipTable.h"
#include "tools/soundgen/Dsp.h"

#include <vector>

namespace soundgen {

struct Rendered {
    int sampleRate = 44100;
    std::vector<Track> channels;  // equal lengths
    size_t frames() const { return channels.empty() ? 0 : channels[0].size(); }
};

Rendered Render(const ClipSpec& spec, const ClipTable& table);

// Recipe entry points (one family per file).
void RenderEffect(Track& t, Rng& rng, double rate, const ClipSpec& spec);
Rendered RenderEngine(const ClipSpec& spec, const EngineProfile& profile, const ClipTable& table);
Rendered RenderMusic(const ClipSpec& spec, const ClipTable& table);

} // namespace soundgen
