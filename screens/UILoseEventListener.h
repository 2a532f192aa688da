#pragma once
// The event-loss lock on a screen: while the event is locked the countdown runs in
// eventCountText and deActiveObject (the skip-by-ad offer) shows instead of
// activeObject; when the lock runs out the groups swap back. Each change is passed on
// through _onUpdateEventLoseTimer (can play, countdown text). The popups that own it
// call _OnEnable and _OnDisable around their show; it listens to GameManager only in
// between, and only once the data is loaded. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <functional>
#include <string>

namespace engine {
class GameObject;
class Text;
} // namespace engine
class DataManager;

class UILoseEventListener : public engine::Component {
public:
    engine::Ref<engine::Text> eventCountText;
    engine::Ref<engine::GameObject> activeObject;
    engine::Ref<engine::GameObject> deActiveObject;
    engine::Ref<DataManager> dataManager;
    std::function<void(bool canPlay, std::string timer)> _onUpdateEventLoseTimer;
    std::string temTimer;  // the last countdown text

    void _OnEnable();
    void _OnDisable();
    void OnUpdateEventTimer(bool _canPlay, engine::TimeSpan _timer);
    void OnDestroy() override { _OnDisable(); }

private:
    engine::Subscription token_;
};
