#include "garage/pupGarage.h"

#include "engine/core/Log.h"

void pupGarage::Awake() { instance_ = this; }
void pupGarage::OnDestroy() {
    if (instance_.get() == this) instance_ = nullptr;
}

void pupGarage::StartGame() { engine::Log::Info("[pupGarage] StartGame"); }
void pupGarage::StartSetup() { engine::Log::Info("[pupGarage] StartSetup"); }
void pupGarage::OnRaceButton() { engine::Log::Info("[pupGarage] race selection is not built yet"); }
