#pragma once
// The one audio listener. It sits on its own object, which survives scene swaps until
// the app flow parents it under something else (the race camera, the GameManager): then
// it goes with that object, and the next call that needs it builds a new one. The first
// target component created is `instance` (it brings the engine's AudioListener along when
// its object has none); later ones are left alone. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

class AudioListenerTarget : public engine::Component {
public:
    static constexpr const char* kListenerName = "AudioListener";

    static AudioListenerTarget* instance() { return instance_.get(); }

    // Whether the listener exists, building it when it does not.
    static bool IsExist();
    // Puts the listener on `_target` at local position zero, keeping its world rotation.
    static void LookTarget(engine::Transform* _target);

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<AudioListenerTarget> instance_;
};
