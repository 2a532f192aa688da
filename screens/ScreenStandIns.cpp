// Button handlers of the stand-in screens that only hand over to the game manager.
#include "engine/ui/Text.h"
#include "foundation/app/GameManager.h"
#include "foundation/data/DataManager.h"
#include "foundation/ui/UIManager.h"
#include "screens/UISelectLevel.h"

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
