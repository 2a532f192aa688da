#pragma once
// Keeps the one audio listener on the object the game points it at (the garage camera's
// holder at start-up, the player's car in races). For now it only remembers the target;
// the sound-services issue moves the listener with it.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class AudioListenerTarget : public engine::Component {
public:
    static AudioListenerTarget* instance() { return instance_.get(); }
    void Awake() override;
    void OnDestroy() override;
    static void LookTarget(engine::Transform* target);
    engine::Ref<engine::Transform> target;

private:
    static inline engine::Ref<AudioListenerTarget> instance_;
};
