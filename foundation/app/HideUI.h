#pragma once
// A developer key: while the debug menu is on, P hides every image and text under this
// object (for clean screenshots) and P again brings back exactly the ones it hid; parts
// that were off before stay off. A scene load in between forgets only the parts that
// were destroyed with their scene, so the persistent UI still comes back. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <vector>

namespace engine {
class GameObject;
class Graphic;
} // namespace engine
class DebugManager;

class HideUI : public engine::Component {
public:
    bool currentState = true;  // the UI is visible
    std::vector<engine::Ref<engine::GameObject>> objs;  // objects whose parts were hidden
    engine::Ref<DebugManager> debugManager;              // taken at start

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // What the key does.
    void Toggle();
    size_t hiddenCount() const { return hidden_.size(); }

private:
    void ForgetDestroyed();

    std::vector<engine::Ref<engine::Graphic>> hidden_;  // exactly the parts this hid
    engine::Subscription sceneLoaded_;
};
