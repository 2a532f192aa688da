#pragma once
// The race set-up screen (the SelectLevel state), opened by the garage's Race button: the
// mode choice first, then the theme and the way of the traffic. The three choices go to
// the game manager, which then starts the race. Event races start elsewhere. The inner
// popups are shown and hidden only by this screen. Main thread only.
#include "foundation/data/ModeOption.h"
#include "foundation/data/ThemeOption.h"
#include "foundation/ui/popupBase.h"

namespace engine {
class Button;
}
class DataManager;
class GameManager;
class PopupSelectMode;
class PopupSelectTheme;
class UIManager;

enum class SelectLevelState : int { ModeSelect = 0, ThemeSelect = 1 };

class UISelectLevel : public popupBase {
public:
    // -- scene data ---------------------------------------------------------------------
    engine::Ref<PopupSelectMode> selectMode;
    engine::Ref<PopupSelectTheme> selectTheme;
    engine::Ref<engine::Button> backBtn;

    engine::Ref<UIManager> uIManager;
    engine::Ref<GameManager> gameManager;
    engine::Ref<DataManager> dataManager;
    SelectLevelState selectLevelState = SelectLevelState::ModeSelect;

    // Once, at start-up: takes the managers and sets up both inner popups.
    void StartGame();
    void OnSelectedMode(ModeOption mode);
    void OnSelectWay(bool isOneWay);
    void OnSelectedTheme(ThemeOption theme);
    void OnBack();

    void Awake() override;
    void Start() override;

protected:
    void _OnShowCompleted() override;
    void _OnHideStart() override;

private:
    void HideInner();
    bool bound_ = false;
};
