#include "vehicle/audio/AudioListenerTarget.h"

void AudioListenerTarget::Awake() {
    if (instance_ && instance_.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance_ = this;
}

void AudioListenerTarget::OnDestroy() {
    if (instance_.get() == this) instance_ = nullptr;
}

void AudioListenerTarget::LookTarget(engine::Transform* t) {
    if (AudioListenerTarget* i = instance()) i->target = t;
}
