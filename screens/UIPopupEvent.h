#pragma once
// The timed-event screen. For now a stand-in with a Back button; the timed-event issue
// adds the status, the countdown, the reward ladder and the car picker.
#include "foundation/ui/popupBase.h"

class DataManager;
class UIManager;

class UIPopupEvent : public popupBase {
public:
    void OnInit(UIManager*, DataManager*) {}
    void OnStartShow() {}
    void OnBackClick();
};
