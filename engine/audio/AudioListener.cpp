/*
 * Keeps the enabled listeners in a list whose last entry is the active one, so disabling it hands
 * hearing back to the one enabled before it. Volume and pause are stored in the audio system, not
 * here.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {
std::vector<AudioListener*>& Enabled() {
    static std::vector<AudioListener*> v;
    return v;
}
void Remove(AudioListener* l) {
    auto& v = Enabled();
    v.erase(std::remove(v.begin(), v.end(), l), v.end());
}
} // namespace

AudioListener::~AudioListener() { Remove(this); }

void AudioListener::OnEnable() {
    // Removing first keeps one entry per listener: enabling again moves it to the end.
    Remove(this);
    Enabled().push_back(this);
    AudioSystem::Get();  // a listener means sound is wanted: make sure audio runs
}

void AudioListener::OnDisable() { Remove(this); }

AudioListener* AudioListener::active() {
    auto& v = Enabled();
    return v.empty() ? nullptr : v.back();
}

float AudioListener::volume() { return AudioSystem::Get().listenerVolume; }

void AudioListener::SetVolume(float v) {
    // std::clamp would let NaN through.
    if (std::isnan(v)) return;
    AudioSystem::Get().listenerVolume = std::clamp(v, 0.0f, 1.0f);
}

bool AudioListener::pause() { return AudioSystem::Get().listenerPaused; }

void AudioListener::SetPause(bool paused) { AudioSystem::Get().listenerPaused = paused; }

} // namespace engine
