/*
 * Leads the player through mode, theme and traffic way by showing one inner popup at a time.
 * StartGame fetches the managers and hands this screen to both popups. OnSelectedMode,
 * OnSelectedTheme and OnSelectWay write the choices into the game manager, and OnSelectWay comes
 * last because it starts the race. Each hand-over waits for the current popup's Hide to call back.
 */
#include "screens/UISelectLevel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "foundation/app/GameManager.h"
#include "foundation/data/DataManager.h"
#include "foundation/ui/UIManager.h"
#include "screens/PopupSelectMode.h"
#include "screens/PopupSelectTheme.h"

using namespace engine;

void UISelectLevel::StartGame() {
    gameManager = GameManager::Instance();
    if (!gameManager) gameManager = FindObjectOfType<GameManager>(true);
    uIManager = UIManager::Instance();
    dataManager = DataManager::Instance();
    if (PopupSelectMode* m = selectMode.get()) m->StartGame(this, dataManager.get());
    if (PopupSelectTheme* t = selectTheme.get()) t->StartGame(this, gameManager.get());
}

void UISelectLevel::Awake() {
    popupBase::Awake();
    // Keeps a repeated Awake from adding a second listener to onShowStart.
    if (bound_) return;
    bound_ = true;
    // Bound at creation, before the first show starts, so that show already begins clean.
    Ref<UISelectLevel> self(this);
    onShowStart.AddListener([self] {
        if (UISelectLevel* s = self.get()) s->HideInner();
    });
}

void UISelectLevel::Start() {
    Ref<UISelectLevel> self(this);
    if (Button* b = backBtn.get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([self] {
            if (UISelectLevel* s = self.get()) s->OnBack();
        });
    }
}

void UISelectLevel::HideInner() {
    if (PopupSelectMode* m = selectMode.get()) m->Hide();
    if (PopupSelectTheme* t = selectTheme.get()) t->Hide();
}

void UISelectLevel::_OnShowCompleted() {
    popupBase::_OnShowCompleted();
    // Each show starts again at the mode choice, whatever step the last visit ended on.
    selectLevelState = SelectLevelState::ModeSelect;
    if (PopupSelectMode* m = selectMode.get()) m->Show();
}

void UISelectLevel::_OnHideStart() {
    popupBase::_OnHideStart();
    HideInner();
}

void UISelectLevel::OnSelectedMode(ModeOption mode) {
    selectLevelState = SelectLevelState::ThemeSelect;
    if (GameManager* gm = gameManager.get()) gm->currentMode = mode;
    // The callback holds the theme popup itself, not this screen, so it needs only that popup to
    // be alive when the mode popup has hidden.
    Ref<PopupSelectTheme> theme = selectTheme;
    auto next = [theme] {
        if (PopupSelectTheme* t = theme.get()) t->Show();
    };
    if (PopupSelectMode* m = selectMode.get()) m->Hide(next);
    else next();
}

void UISelectLevel::OnSelectWay(bool isOneWay) {
    GameManager* gm = gameManager.get();
    // Returns before anything is hidden, so the theme popup stays up when no race can start.
    if (!gm) {
        Log::Warning("[UISelectLevel] no game manager to start the race");
        return;
    }
    // Set before OnRace can run, because without a theme popup the race starts within this call.
    gm->isOneWay = isOneWay;
    Ref<GameManager> manager = gameManager;
    auto race = [manager] {
        if (GameManager* g = manager.get()) g->OnRace();
    };
    if (PopupSelectTheme* t = selectTheme.get()) t->Hide(race);
    else race();
}

void UISelectLevel::OnSelectedTheme(ThemeOption theme) {
    // Only stores the choice; the step ends with OnSelectWay.
    if (GameManager* gm = gameManager.get()) gm->currentTheme = theme;
}

void UISelectLevel::OnBack() {
    UIManager* ui = uIManager ? uIManager.get() : UIManager::Instance();
    if (ui) ui->SetUIActive(UIGameState::Garage);
}
