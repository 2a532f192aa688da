#pragma once
// The settings screen. For now a stand-in: in a race it pauses behind Resume and Home,
// in the garage it offers Back; the settings issue adds sound, music, graphics and the
// steering choice.
#include "foundation/ui/popupBase.h"

namespace engine {
class Text;
}

class pupSetting : public popupBase {
public:
    bool isIngame = false;
    engine::Ref<engine::Text> titleText;            // "PAUSED" in a race, "SETTINGS" in the garage
    engine::Ref<engine::GameObject> ingameButtons;  // Resume and Home, shown in a race
    engine::Ref<engine::GameObject> garageButtons;  // Back, shown in the garage

    void OnCheckRoad(bool _isIngame);
    void OnResumeClick();
    void OnHomeClick();
};
