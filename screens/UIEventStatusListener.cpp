/*
 * Keeps a countdown label and the event's name up to date. OnEnable first draws the present state
 * from the stored dates, then subscribes to GameManager's timer. From then on the ticks arrive at
 * the virtual OnUpdateEventTimer, until OnDisable drops the subscription.
 */
#include "screens/UIEventStatusListener.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "foundation/app/GameManager.h"
#include "foundation/app/Helpers.h"
#include "foundation/data/DataManager.h"
#include "foundation/ui/UIToolTip.h"

// Looks up the DataManager once and keeps it, but returns null until its data is loaded, so
// callers need only one test.
DataManager* UIEventStatusListener::Loaded() {
    if (!dataManager) dataManager = DataManager::Instance();
    DataManager* dm = dataManager.get();
    return dm && dm->isLoaded ? dm : nullptr;
}

void UIEventStatusListener::OnEnable() {
    if (DataManager* dm = Loaded()) {
        const engine::DateTime now = engine::DateTime::Now();
        switch (dm->currentEventStatus) {
        case EventStatus::Coming:
            ShowEventName();
            // Passing true takes the full path, tool tip included. A start at 10:00 seen at 09:30
            // gives a countdown of 30 minutes.
            OnUpdateEventTimer(true, dm->_gameConfig.startEventTimer - now);
            break;
        case EventStatus::Happenning:
            ShowEventName();
            OnUpdateEventTimer(true, dm->_gameConfig.eventEndTimer - now);
            break;
        case EventStatus::Ended:
            CheckToShowRewardEndEvent();
            OnUpdateEventTimer(true, engine::TimeSpan::Zero);
            break;
        }
    }
    GameManager* gm = GameManager::Instance();
    // An active token means the timer is already followed; subscribing again would replace it for
    // nothing. Data still loading does not prevent the subscription, so later ticks can fill the
    // label.
    if (!gm || token_.active()) return;
    engine::Ref<UIEventStatusListener> self(this);
    token_ = gm->_onUpdateEventTimer.Subscribe([self](bool newStatus, engine::TimeSpan timer) {
        if (UIEventStatusListener* l = self.get()) l->OnUpdateEventTimer(newStatus, timer);
    });
}

void UIEventStatusListener::OnDisable() {
    token_.Reset();
}

void UIEventStatusListener::OnUpdateEventTimer(bool _newStatus, engine::TimeSpan _timer) {
    engine::Text* count = eventCountText.get();
    // An ordinary tick only rewrites the time; the check for the ended event and the tool tip
    // belong to a change of status.
    if (!_newStatus) {
        if (count) count->SetText(Helpers::FormatTimeSpanToHour(_timer));
        return;
    }
    DataManager* dm = Loaded();
    const bool ended = dm && dm->currentEventStatus == EventStatus::Ended;
    if (count) count->SetText(ended ? "Event ended!" : Helpers::FormatTimeSpanToHour(_timer));
    ShowToolTip();
}

void UIEventStatusListener::CheckToShowRewardEndEvent() {
    _canShow = true;
    ShowEventName();
}

void UIEventStatusListener::ShowEventName() {
    DataManager* dm = Loaded();
    engine::Text* name = eventName.get();
    if (dm && name && !dm->eventDatas.eventName.empty()) name->SetText(dm->eventDatas.eventName);
}

void UIEventStatusListener::ShowToolTip() {
    if (UIToolTip* tip = tooltip.get()) tip->ShowToolTip();
}
