#include "vehicle/audio/MusicManager.h"

void MusicManager::Awake() {
    if (instance_ && instance_.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance_ = this;
}

void MusicManager::OnDestroy() {
    if (instance_.get() == this) instance_ = nullptr;
}

void MusicManager::ScaleVolume(float target, float) { volumeScale = target; }
