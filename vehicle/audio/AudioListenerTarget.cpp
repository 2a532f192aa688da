#include "vehicle/audio/AudioListenerTarget.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

void AudioListenerTarget::Awake() {
    if (instance_ && instance_.get() != this) return;
    instance_ = this;
    // The target is the listener's holder: without the ears it would move nothing.
    if (!GetComponent<engine::AudioListener>()) gameObject()->AddComponent<engine::AudioListener>();
    engine::DontDestroyOnLoad(gameObject());
}

void AudioListenerTarget::OnDestroy() {
    if (instance_.get() == this) instance_ = nullptr;
}

bool AudioListenerTarget::IsExist() {
    if (!instance_) {
        // The listener is made here rather than from a resource, so it cannot be missing.
        engine::GameObject* go = engine::GameObject::Create(kListenerName);
        // Registered at once: inside a scene build its Awake waits for the build to end.
        instance_ = go->AddComponent<AudioListenerTarget>();
    }
    return instance_ != nullptr;
}

void AudioListenerTarget::LookTarget(engine::Transform* _target) {
    if (!IsExist()) {
        engine::Log::Error("[AudioListenerTarget] Could not find the AudioListenerTarget prefab");
        return;
    }
    engine::Transform* t = instance_->transform();
    t->SetParent(_target, true);
    t->SetLocalPosition(engine::Vector3(0.0f));
}
