#pragma once
// The event popup's information panel: the countdown, "It's coming!" or "Remaining:",
// the event's name and the four totals of the ladder, and the objects that show only
// while the event runs. A change of status refills the ladder. Main thread only.
#include "screens/UIEventStatusListener.h"

#include <vector>

namespace engine {
class GameObject;
}
class UIPopupEvent;

class UIEventInfor : public UIEventStatusListener {
public:
    engine::Ref<engine::Text> totalGold, totalDiamond, totalSpin, totalCar;
    engine::Ref<engine::Text> timeString;
    std::vector<engine::Ref<engine::GameObject>> customForEvent;
    engine::Ref<engine::GameObject> levelList;
    engine::Ref<UIPopupEvent> uIPopupEvent;

    void OnInit(DataManager* _dataManager, UIPopupEvent* _uIPopupEvent);
    void OnEnable() override;
    void OnUpdateEventTimer(bool _newStatus, engine::TimeSpan _timer) override;

private:
    void ShowTotals(DataManager* dm);
    void ShowCustom(bool on);
    void Refill();
};
