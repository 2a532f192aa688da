#pragma once
// Any screen element that shows the weekly event's countdown: while active it follows
// GameManager's event timer (the time to the start, to the end, or "Event ended!").
// UIEventInfor builds on it. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}
class DataManager;
class UIToolTip;

class UIEventStatusListener : public engine::Component {
public:
    engine::Ref<UIToolTip> tooltip;
    engine::Ref<engine::Text> eventCountText;
    engine::Ref<engine::Text> eventName;
    engine::Ref<DataManager> dataManager;
    bool _canShow = false;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }
    virtual void OnUpdateEventTimer(bool _newStatus, engine::TimeSpan _timer);

protected:
    // At the end of the event: the end notice may show, with the event's name.
    void CheckToShowRewardEndEvent();
    void ShowEventName();
    void ShowToolTip();
    DataManager* Loaded();

private:
    engine::Subscription token_;
};
