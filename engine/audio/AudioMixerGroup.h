#pragma once
// A mixer bus: sources routed to a group are scaled by its volume and by every group
// above it, and silenced when any of them is muted. Groups form a tree fixed at creation
// (a parent is given once), so there are no cycles. Shared by the sources that use it;
// plain values, no device state. Main thread only.
#include <memory>
#include <string>

namespace engine {

class AudioMixerGroup;
using AudioMixerGroupPtr = std::shared_ptr<AudioMixerGroup>;

class AudioMixerGroup {
public:
    static AudioMixerGroupPtr Create(std::string name, AudioMixerGroupPtr parent = nullptr);

    const std::string& name() const { return name_; }
    const AudioMixerGroupPtr& parent() const { return parent_; }
    std::string path() const;  // "Master/Effects/Cars"

    float volume() const { return volume_; }
    void SetVolume(float v);  // clamped to 0..1; NaN is refused
    bool mute() const { return mute_; }
    void SetMute(bool m) { mute_ = m; }

    // Volume after every group above; 0 when any of them is muted.
    float effectiveVolume() const;

private:
    AudioMixerGroup(std::string name, AudioMixerGroupPtr parent) : name_(std::move(name)), parent_(std::move(parent)) {}
    std::string name_;
    AudioMixerGroupPtr parent_;
    float volume_ = 1;
    bool mute_ = false;
};

} // namespace engine
