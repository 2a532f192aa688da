#pragma once
// Background music service. For now a stand-in that keeps the volume factor the flows
// set; the sound-services issue plays the garage and race loops through it.
#include "engine/core/Component.h"

class MusicManager : public engine::Component {
public:
    static MusicManager* instance() { return instance_.get(); }
    void Awake() override;
    void OnDestroy() override;

    // Glides the scene volume factor to `target` over `duration` seconds (set at once for now).
    void ScaleVolume(float target, float duration);
    float volumeScale = 1;

private:
    static inline engine::Ref<MusicManager> instance_;
};
