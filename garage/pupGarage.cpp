#include "garage/pupGarage.h"

#include "engine/core/Log.h"
#include "foundation/ui/UIManager.h"

void pupGarage::Awake() {
    popupBase::Awake();
    instance_ = this;
}
void pupGarage::OnDestroy() {
    if (instance_.get() == this) instance_ = nullptr;
}

void pupGarage::StartGame() { engine::Log::Info("[pupGarage] StartGame"); }
void pupGarage::StartSetup() { engine::Log::Info("[pupGarage] StartSetup"); }
void pupGarage::OnRaceButton() { OnRace(); }

void pupGarage::OnRace() {
    if (UIManager* ui = UIManager::Instance()) ui->SetUIActive(UIGameState::SelectLevel);
}
