// Button handlers of the stand-in screens that only hand over to the game manager.
#include "engine/ui/Text.h"
#include "foundation/app/GameManager.h"
#include "foundation/data/DataManager.h"
#include "foundation/ui/UIManager.h"
#include "screens/UIPopupEvent.h"
#include "screens/UIPopupResultEvent.h"
#include "screens/UISelectLevel.h"

void UIPopupEvent::OnBackClick() {
    if (UIManager* ui = UIManager::Instance()) ui->SetUIActive(UIGameState::Garage);
}

void UIPopupResultEvent::PrepareDataEvent(bool _canWin, PlayerResultStats _player, PlayerResultStats _aiPlayer,
                                          int _level) {
    canWin = _canWin;
    player = std::move(_player);
    aiPlayer = std::move(_aiPlayer);
    level = _level;
    if (engine::Text* t = resultText.get())
        t->SetText(std::string(_canWin ? "YOU WIN! " : "YOU LOSE! ") + "Event level " + std::to_string(_level));
}

void UIPopupResultEvent::OnHomeClick() {
    if (GameManager* gm = GameManager::Instance()) gm->LoadCarGarage();
}

void UISelectLevel::OnEnable() {
    DataManager* dm = DataManager::Instance();
    if (engine::Text* t = levelText.get(); t && dm)
        t->SetText("MISSION LEVEL " + std::to_string(dm->_gameData.currentLevel));
}

void UISelectLevel::OnPlayClick() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    gm->currentMode = ModeOption::Mission;
    gm->OnRace();
}

void UISelectLevel::OnBackClick() {
    if (UIManager* ui = UIManager::Instance()) ui->SetUIActive(UIGameState::Garage);
}
