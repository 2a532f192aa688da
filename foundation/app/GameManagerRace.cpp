// The race side of GameManager: starting races, their results, paying, racing again and
// going home.
#include "foundation/app/GameManager.h"

#include "engine/core/Log.h"
#include "foundation/ui/UIManager.h"

using engine::Log;

// Stand-ins until the race flow is built: each logs and keeps the screens moving.
void GameManager::OnRace() { Log::Info("[GameManager] OnRace (not built yet)"); }
void GameManager::SaveDataComlete(int, int, bool) {}
void GameManager::SaveDataComleteDual(int, int, bool, bool) {}
void GameManager::OnRestart(bool) {}
void GameManager::LoadCarGarage() {
    if (UIManager* ui = UIManager::Instance()) ui->SetUIActive(UIGameState::Garage);
}
void GameManager::OnLoseEventAction() { LoadCarGarage(); }
