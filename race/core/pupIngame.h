#pragma once
// The in-race screen: the full screen of the Ingame state. The HUD (UIIngameController)
// lives on the same object.
#include "foundation/ui/popupBase.h"

class pupIngame : public popupBase {
public:
    int maxQuality = 4;  // kept with the screen's data; nothing reads it
};
