#pragma once
// A mode tile of the mode choice: its lock, its line (level, bet or unlock level) and,
// for the duel, the gold mark of the bet. Main thread only.
#include "foundation/data/ModeOption.h"
#include "screens/UIButtonSelect.h"

namespace engine {
class Text;
}

class ButtonModeSelect : public UIButtonSelect {
public:
    static constexpr float kUnlockAnimTime = 0.5f;  // s, unscaled

    ModeOption mode = ModeOption::Mission;
    engine::Ref<engine::GameObject> lockObj;
    engine::Ref<engine::Text> unlockText;
    engine::Ref<engine::GameObject> goldIcon;

    // The tile's face: unlocked or not, the level that opens it, the mode's own level.
    void IsUnlock(bool _isUnlock, int _levelRequire, int _curentLevel);
    // The announcement of a newly opened mode: a toast and the tile bouncing in.
    void UnlockAnim();
    // Half the duel's win bonus at duel level `level`.
    static int DualBet(int level);

    void OnDisable() override;
};
