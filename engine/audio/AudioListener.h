#pragma once
// The ears: the audio system hears from the transform of the listener in use, which is
// the most recently enabled AudioListener that is still active and enabled. Moving or
// re-parenting its object moves the hearing point; nothing else is needed.
//
// The statics are the global mix controls: `volume` scales everything (the ads layer
// fades it), `pause` freezes every source where it is until unpaused. Both belong to
// the running audio system. Main thread only.
#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    AudioListener() = default;
    AudioListener(const AudioListener& o) : Component(o) {}
    ~AudioListener() override;

    void OnEnable() override;
    void OnDisable() override;

    static AudioListener* active();

    static float volume();
    static void SetVolume(float v);  // clamped to 0..1; NaN refused
    static bool pause();
    static void SetPause(bool paused);
};

} // namespace engine
