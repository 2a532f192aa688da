#pragma once
// The in-race HUD. For now a stand-in with the flag the ad flow reads; the HUD issue
// builds the HUD itself.
#include "foundation/app/StaticInstance.h"

class UIIngameController : public Singleton<UIIngameController> {
public:
    bool isUSeTutorial = false;  // an in-race lesson owns the time scale
    bool isRacing = false;
};
