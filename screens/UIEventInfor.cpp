/*
 * Shows the event's state, countdown and reward totals. OnEnable draws the whole panel from the
 * data hub's current status; after that OnUpdateEventTimer keeps it up to date, with plain ticks
 * that touch only the countdown and status changes that also switch the event objects and refill
 * the popup. Text fields that are not set are skipped.
 */
#include "screens/UIEventInfor.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "foundation/app/Helpers.h"
#include "foundation/data/DataManager.h"
#include "screens/UIPopupEvent.h"

#include <string>

namespace {
void Say(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (engine::Text* text = t.get()) text->SetText(s);
}
} // namespace

void UIEventInfor::OnInit(DataManager* _dataManager, UIPopupEvent* _uIPopupEvent) {
    dataManager = _dataManager;
    uIPopupEvent = _uIPopupEvent;
}

// The base class is enabled first. If Loaded gives no data hub, the panel keeps whatever it showed
// before.
void UIEventInfor::OnEnable() {
    UIEventStatusListener::OnEnable();
    DataManager* dm = Loaded();
    if (!dm) return;
    const EventStatus status = dm->currentEventStatus;
    ShowCustom(status == EventStatus::Happenning);
    if (status == EventStatus::Coming) Say(timeString, "It's coming!");
    else Say(timeString, "Remaining:");
    if (status != EventStatus::Ended) ShowEventName();
    ShowTotals(dm);
    if (engine::GameObject* list = levelList.get()) list->SetActive(true);
}

// _newStatus false is an ordinary tick: only the countdown text changes, and the data hub is not
// asked. True means the status has changed, and the new one is read from the data hub.
void UIEventInfor::OnUpdateEventTimer(bool _newStatus, engine::TimeSpan _timer) {
    engine::Text* count = eventCountText.get();
    if (!_newStatus) {
        if (count) count->SetText(Helpers::FormatTimeSpanToHour(_timer));
        return;
    }
    DataManager* dm = Loaded();
    if (!dm) return;
    switch (dm->currentEventStatus) {
    case EventStatus::Happenning:
        if (count) count->SetText(Helpers::FormatTimeSpanToHour(_timer));
        ShowToolTip();
        ShowCustom(true);
        Refill();
        Say(timeString, "Remaining:");
        break;
    case EventStatus::Ended:
        // The ended text replaces the countdown, but a later tick with _newStatus false would
        // write the time over it.
        if (count) count->SetText("Event ended!");
        ShowToolTip();
        ShowCustom(false);
        Refill();
        CheckToShowRewardEndEvent();
        if (engine::GameObject* list = levelList.get()) list->SetActive(true);
        break;
    case EventStatus::Coming: break;
    }
}

void UIEventInfor::ShowTotals(DataManager* dm) {
    const EventDataBase& e = dm->eventDatas;
    Say(totalGold, std::to_string(e.totalGold));
    Say(totalDiamond, std::to_string(e.totalDiamond));
    Say(totalSpin, std::to_string(e.totalSpin));
    Say(totalCar, std::to_string(e.totalCar));
}

// These objects are on only while the event is running; both OnEnable and a status change set
// them.
void UIEventInfor::ShowCustom(bool on) {
    for (auto& o : customForEvent)
        if (engine::GameObject* g = o.get()) g->SetActive(on);
}

void UIEventInfor::Refill() {
    if (UIPopupEvent* popup = uIPopupEvent.get()) popup->FillData();
}
