#include "screens/pupSetting.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "foundation/app/GameManager.h"
#include "foundation/ui/UIManager.h"
#include "race/core/UIIngameController.h"

void pupSetting::OnCheckRoad(bool _isIngame) {
    isIngame = _isIngame;
    if (engine::Text* t = titleText.get()) t->SetText(_isIngame ? "PAUSED" : "SETTINGS");
    if (engine::GameObject* g = ingameButtons.get()) g->SetActive(_isIngame);
    if (engine::GameObject* g = garageButtons.get()) g->SetActive(!_isIngame);
}

void pupSetting::OnResumeClick() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    if (!isIngame) {
        ui->SetUIActive(ui->previousState == UIGameState::NONE ? UIGameState::Garage : ui->previousState);
        return;
    }
    ui->SetUIActive(UIGameState::Ingame);
    if (UIIngameController* hud = UIIngameController::Instance()) hud->OnResumeGame();
}

void pupSetting::OnHomeClick() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (gm->currentMode == ModeOption::Event) gm->OnLoseEventAction();
    else gm->LoadCarGarage();
}
