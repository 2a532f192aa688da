#include "foundation/ui/UIManager.h"

#include "engine/core/Log.h"
#include "foundation/ui/UILoading.h"
#include "foundation/ui/popupBase.h"

using engine::Log;

void UIManager::Awake() {
    if (instance_ && instance_.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance_ = this;
}

void UIManager::OnDestroy() {
    if (instance_.get() == this) instance_ = nullptr;
}

engine::Sequence UIManager::OnStartGame(DataManager*, GameManager*) {
    for (auto& [state, screen] : gameStatesUI)
        if (screen) screen->gameObject()->SetActive(false);
    for (popupBase* p : {pupSelectLanguage.get(), pupSelectAge.get(), dailyRewardUI.get(), spinUI.get()})
        if (p) p->gameObject()->SetActive(false);
    Log::Info("[UIManager] screens registered: " + std::to_string(gameStatesUI.size()));
    co_await engine::NextFrame();
}

void UIManager::SetUIActive(UIGameState state) {
    if (lastStateActive == state) return;
    if (auto it = gameStatesUI.find(lastStateActive); it != gameStatesUI.end() && it->second) it->second->Hide();
    previousState = lastStateActive;
    lastStateActive = state;
    Log::Info(std::string("[UIManager] SetUIActive ") + ToString(state));
    if (auto it = gameStatesUI.find(state); it != gameStatesUI.end() && it->second) it->second->Show();
}

void UIManager::ShowLoading(std::function<void()> onDone, float value, float amount, bool isStartGame) {
    if (auto it = gameStatesUI.find(lastStateActive); it != gameStatesUI.end() && it->second) it->second->Hide();
    lastStateActive = UIGameState::NONE;
    if (UILoading* l = uILoading.get()) l->ShowLoading(std::move(onDone), value, amount, "", isStartGame);
}

void UIManager::ShowPopup(popupBase* popup, const char* what, std::function<void()> onHide) {
    Log::Info(std::string("[UIManager] ") + what);
    if (!popup) {
        Log::Warning(std::string("[UIManager] no popup for ") + what);
        return;
    }
    popup->Show(nullptr, nullptr, std::move(onHide));
}

void UIManager::ShowLanguePopup(std::function<void()> onHide) {
    ShowPopup(pupSelectLanguage.get(), "ShowLanguePopup", std::move(onHide));
}
void UIManager::ShowChooseAgePopup(std::function<void()> onHide) {
    ShowPopup(pupSelectAge.get(), "ShowChooseAgePopup", std::move(onHide));
}
void UIManager::ShowDailyLogin(DataManager*, std::function<void()> onHide) {
    ShowPopup(dailyRewardUI.get(), "ShowDailyLogin", std::move(onHide));
}
void UIManager::ShowSpinPopup(std::function<void()> onHide) {
    ShowPopup(spinUI.get(), "ShowSpinPopup", std::move(onHide));
}
