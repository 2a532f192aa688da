#pragma once
// The lose screen. For now a stand-in: it shows why the race was lost and offers Replay
// and Home (an event race lost this way starts the event lock on Home); the lose-popup
// issue adds the revive, more-time and super-car offers.
#include "foundation/data/ModeOption.h"
#include "foundation/ui/popupBase.h"
#include "race/core/LoseType.h"

namespace engine {
class Text;
}

class pupFail : public popupBase {
public:
    engine::Ref<engine::Text> titleText;

    LoseType _currentLoseType = LoseType::Crash;
    ModeOption currentMode = ModeOption::Mission;
    bool reviveFree = false;

    void SetLostType(LoseType _loseType, ModeOption mode, bool _reviveFree);
    void OnReplayClick();
    void OnHomeClick();
};
