/*
 * Sends engine and music clips to their own recipes; any other kind is rendered once as an effect
 * track and copied to each channel, so those channels are identical.
 */
#include "tools/soundgen/Recipes.h"

#include <cmath>

namespace soundgen {

Rendered Render(const ClipSpec& spec, const ClipTable& table) {
    if (spec.kind == "engine") return RenderEngine(spec, *table.Profile(spec.profile), table);
    if (spec.kind == "music") return RenderMusic(spec, table);
    Rendered r;
    r.sampleRate = table.sampleRate;
    // Rounded to whole samples: 0.5 s at 44100 Hz gives 22050 frames.
    size_t frames = static_cast<size_t>(std::llround(spec.length * table.sampleRate));
    Track t(frames, spec.loop);
    Rng rng(table.seed ^ Rng::Hash(spec.name));
    RenderEffect(t, rng, table.sampleRate, spec);
    for (int c = 0; c < spec.channels; ++c) r.channels.push_back(t);
    return r;
}

} // namespace soundgen
