#pragma once
// The settings screen, also the pause screen of a race. OnCheckRoad tells it where it is
// shown: in a race it carries the pause title and the Continue and Home group, in the
// garage the settings title and the Save group. The sound, music and graphics controls
// and the steering choice sit on it for both. Home in a race goes back to the garage
// through its interstitial, and leaving an event race that way locks the event for 3
// minutes (held in the record until the next save). Main thread only.
#include "foundation/ui/popupBase.h"

#include <array>

namespace engine {
class GameObject;
class Text;
} // namespace engine

class pupSetting : public popupBase {
public:
    static constexpr double kEventLockMinutes = 3;

    // -- scene data ---------------------------------------------------------------------
    engine::Ref<engine::GameObject> btnPause;     // shown in a race
    engine::Ref<engine::GameObject> btnSettings;  // shown in the garage
    engine::Ref<engine::Text> Title;              // not used
    std::array<engine::Ref<engine::GameObject>, 2> title;  // 0: the garage's, 1: the race's
    engine::Ref<engine::GameObject> left, Content;          // not used

    bool inGame = false;

    void OnCheckRoad(bool isRace);

    // The buttons.
    void OnSave();
    void OnCancel();
    void OnContinueGame();
    void BackToHome();
    void OnClose() {}
    void OnPopUp() {}

protected:
    void _OnShowCompleted() override;
    void _OnHideStart() override;
};
