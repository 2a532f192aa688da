/*
 * Builds tweens that read and write the source through a captured raw pointer, so SetTarget must
 * tie each tween to that source. A null source gives an empty Tween.
 */
#include "engine/audio/AudioTweens.h"

namespace engine {

Tween DOFade(AudioSource* source, float to, float duration) {
    if (!source) return {};
    return Tween::To([source] { return source->volume(); }, [source](float v) { source->SetVolume(v); }, to, duration)
        .SetTarget(source);
}

Tween DOPitch(AudioSource* source, float to, float duration) {
    if (!source) return {};
    return Tween::To([source] { return source->pitch(); }, [source](float v) { source->SetPitch(v); }, to, duration)
        .SetTarget(source);
}

} // namespace engine
