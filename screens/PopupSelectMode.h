#pragma once
// The mode choice of the race set-up: Mission, Endless, Challenge, Dual and the
// coming-soon tiles in a scrolling row, each locked below the player level that opens it.
// Once remote configuration has arrived the tiles are put in the order of their unlock
// levels, once per run. A show announces the first mode that has opened since the player
// last looked (toast and bounce, its unlock lesson marked done). A locked tile answers
// with a toast and the choice stays here; an open one hands its mode to the screen.
// Main thread only.
#include "foundation/data/ModeOption.h"
#include "foundation/ui/popupBase.h"

#include <vector>

namespace engine {
class RectTransform;
class ScrollRect;
} // namespace engine
class ButtonModeSelect;
class DataManager;
class UISelectLevel;

class PopupSelectMode : public popupBase {
public:
    static constexpr int kCommingSoonLevel = 8;  // shown as the required level of coming-soon tiles

    // -- scene data ---------------------------------------------------------------------
    engine::Ref<ButtonModeSelect> missionBtn, endlessBtn, challengeBtn, dualBtn;
    std::vector<engine::Ref<ButtonModeSelect>> commingSoonList;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::RectTransform> contentPanel, viewport;

    engine::Ref<ButtonModeSelect> _current;
    engine::Ref<UISelectLevel> selectLevel;
    engine::Ref<DataManager> dataManager;
    bool isReArrangeDone = false;

    bool isUnlockEndless() const;
    bool isUnlockChallenge() const;
    bool isUnlockDual() const;

    void StartGame(UISelectLevel* _selectLevel, DataManager* _dataManager);
    // The OnSelected handler of every tile; a sender that is no mode tile is ignored.
    void OnSelectMode(engine::Object* sender);
    void ReArrangeModeBtn();
    void OnShowStart();

protected:
    void _OnShowCompleted() override;

private:
    std::vector<ButtonModeSelect*> Tiles() const;
};
