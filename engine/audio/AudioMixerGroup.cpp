/*
 * Builds mixer groups linked upwards through shared parent pointers, and follows those links for
 * paths and volumes.
 */
#include "engine/audio/AudioMixerGroup.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioMixerGroupPtr AudioMixerGroup::Create(std::string name, AudioMixerGroupPtr parent) {
    return AudioMixerGroupPtr(new AudioMixerGroup(std::move(name), std::move(parent)));
}

std::string AudioMixerGroup::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

void AudioMixerGroup::SetVolume(float v) {
    if (std::isnan(v)) return;
    volume_ = std::clamp(v, 0.0f, 1.0f);
}

// A group at 0.5 under a parent at 0.4 gives 0.2; a muted group ends the walk.
float AudioMixerGroup::effectiveVolume() const {
    float v = 1;
    for (const AudioMixerGroup* g = this; g; g = g->parent_.get()) {
        if (g->mute_) return 0;
        v *= g->volume_;
    }
    return v;
}

} // namespace engine
